#include "app/records/students/students_list.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/colours.h"
#include "app/databases.h"
#include "app/elsewhere.h"
#include "app/records/import/import_pers.h"
#include "app/records/records_state.h"
#include "app/records/results/print_sheet.h"
#include "app/records/results/recalculation.h"
#include "app/records/results/sheet_table_output.h"
#include "app/records/results/tests_monitor.h"
#include "app/records/students/pin_slips.h"
#include "app/records/students/sign_in.h"
#include "app/records/students/student_card.h"
#include "app/records/students/student_delete.h"
#include "app/records/students/student_filter.h"
#include "app/records/students/student_limit.h"
#include "app/records/students/student_rules.h"
#include "app/records/subjects/subject_choice.h"
#include "app/records/subjects/subjects_list.h"
#include "app/workstation_flags.h"
#include "db/index.h"
#include "db/records.h"
#include "db/reread.h"
#include "help/help.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "support/number_agreement.h"
#include "support/numbers.h"
#include "support/strings.h"
#include "ui/boxes.h"
#include "ui/draw.h"
#include "ui/list_editor.h"
#include "ui/loaded_table.h"
#include "ui/screen_state.h"
#include "ui/setting_scope.h"
#include "ui/toolkit.h"

namespace app {
namespace {

namespace scan = platform::scan;
namespace ascii = platform::ascii;

constexpr std::int16_t kRows = 15, kRow = 4;

// The two layouts: all subjects, or the students of one. Each value of a row starts under its
// heading, and every rule of the heading goes on through the rows: a field after a rule stands
// right after it, the others on the blank before their start character.
struct Layout {
  std::string_view line;
  std::string_view top, heads, bottom;
  std::int16_t column;
};
constexpr Layout kAllSubjects = {
    "  #P3                │#P6│ 20_kn               │#kkt│#ps│ #b  │ #d  │ #f"_cp,
    "╔═════════════════════╤═══╤═════════════════════╤════╤═══╤═════╤═════╤══════╗"_cp,
    "║ Фамилия             │ИО │ Предмет             │тем │сд.│Экз  │Зач  │Итог  ║"_cp,
    "─────────────────────┼───┼─────────────────────┼────┼───┼─────┼─────┼─────"_cp, 3};
constexpr Layout kOneSubject = {"  #P3                │#P6│#ps│#b  │#d  │ #F"_cp,
                                "╔═════════════════════╤═══╤═══╤════╤════╤══════╗"_cp,
                                "║ Фамилия             │ИО │сд.│Экз │Зач │Итог  ║"_cp,
                                "─────────────────────┼───┼───┼────┼────┼─────"_cp, 15};
// A testing station shows nobody's results: the same rows without the passed topics and the
// grades, so that a student sees only his own, in his card.
constexpr Layout kStationAllSubjects = {"  #P3                │#P6│ 20_kn               │#kkt"_cp,
                                        "╔═════════════════════╤═══╤═════════════════════╤═════╗"_cp,
                                        "║ Фамилия             │ИО │ Предмет             │тем  ║"_cp,
                                        "─────────────────────┼───┼─────────────────────┼────"_cp, 3};
constexpr Layout kStationOneSubject = {"  #P3                │#P6"_cp, "╔═════════════════════╤════╗"_cp,
                                       "║ Фамилия             │ИО  ║"_cp, "─────────────────────┼───"_cp, 15};

class StudentsList {
 public:
  explicit StudentsList(Mode mode)
      : manager_(mode == Mode::manager),
        ready_(all_.load_list(layout(false).line) && one_.load_list(layout(true).line)) {}
  StudentsList(const StudentsList&) = delete;
  StudentsList& operator=(const StudentsList&) = delete;

  void run() {
    if (!ready_) return;
    for (;;) {
      // A testing station has no F2: it reads the files afresh whenever it shows the list, so
      // that a student the manager added since is there to be found, and his subject and its
      // topics (the caption's count of topics among them) are as the manager left them.
      if (!manager_) read_station_files();
      draw();
      const std::uint16_t key = choose();
      if (!act(key)) return;
    }
  }

 private:
  static std::uint8_t colour(int entry) { return session().colours.entry(entry); }
  static StudentView& view() { return records_state().student_view; }
  bool filtered() const { return view().subject != 0; }
  int in_view() const { return d_.PERS.filtered_count(); }
  const Layout& layout() const { return layout(filtered()); }
  const Layout& layout(bool one_subject) const {
    if (manager_) return one_subject ? kOneSubject : kAllSubjects;
    return one_subject ? kStationOneSubject : kStationAllSubjects;
  }

  // Step 1 and 2: the screen, its title and the list's heading.
  void draw() {
    if (filtered() && view().order == kOrderBySubject) use_order(kOrderByName);
    platform::TextScreen& s = platform::current().screen;
    ui::FULL_WINDOW();
    s.text_attr = kScreenColour;
    s.clrscr();
    const std::string count = "(" + support::LONG_STR(in_view()) + ")";
    std::string title;
    if (filtered())
      title = manager_ ? std::string("Студенты по предмету "_cp) + view().caption + " " + count
                       : std::string("Спец. "_cp) + view().caption +
                             std::string(". Выберите студента для тестирования."_cp);
    else
      title = manager_ ? support::SPACED_TEXT("Список студентов"_cp) + count
                       : std::string("Выберите студента для тестирования."_cp);
    s.gotoxy(1, 1);
    ui::WRITE_CENTERED(title);
    const Layout& l = layout();
    ui::PUT_STRING(static_cast<std::uint8_t>(l.column), kRow - 2, l.top);
    ui::PUT_STRING(static_cast<std::uint8_t>(l.column), kRow - 1, l.heads);
    if (manager_) {
      ui::PUT_STRING(1, 24, "Влево,вправо- сменить порядок. Enter- редактирование записи."_cp);
      ui::toolkit().KEY_BAR_TEXT = "Помощь/Обновл/Добав./ПоПредм/ВсеПред/Ведомость/Пересч/Удалить/Выход"_cp;
    } else {
      ui::toolkit().KEY_BAR_TEXT.clear();
    }
    current_ = static_cast<std::int16_t>(-std::abs(current_));
  }

  ui::KeySet exit_keys() const {
    ui::KeySet keys{ascii::kEnter, ascii::kEsc, scan::kF4, scan::kF9, scan::kLeft, scan::kRight};
    keys.add(filtered() ? scan::kF5 : scan::kAltF4);
    if (manager_)
      for (std::uint8_t k :
           {scan::kF1, scan::kF2, scan::kF3, scan::kF6, scan::kF7, scan::kF8, scan::kAltF3, scan::kAltF6,
            scan::kAltF8, scan::kAltP, scan::kAltF5})
        keys.add(k);
    return keys;
  }

  std::uint16_t choose() {
    const ui::ListSettingsScope settings(
        {.number_column = false, .search_mode = true, .transient_bar = false});
    const Layout& l = layout();
    std::uint16_t key = 0;
    ui::CHOOSE_LIST(d_.PERS, (filtered() ? one_ : all_).table(), exit_keys(),
                    {.selected = colour(kHighlightColour), .normal = colour(kNormalColour)},
                    {.max_rows = kRows, .y = kRow, .x = l.column, .header = l.bottom}, current_, top_, key);
    return key;
  }

  // The key's action; false when the list is left.
  bool act(std::uint16_t key) {
    switch (key) {
      case ascii::kEnter: open(); return true;
      case scan::kF1: help::HELP("список студентов"_cp); return true;
      case scan::kF2: read_afresh(); return true;
      case scan::kF3: add(); return true;
      case scan::kF4: choose_filter(); return true;
      case scan::kF5: select(0); return true;
      case scan::kF7: recalc_on_request(); return true;
      case scan::kF8: remove(); return true;
      case scan::kLeft:
      case scan::kRight:
        use_order(next_student_order(view().order, filtered(), key == scan::kRight, !manager_));
        return true;
      case scan::kAltF4:
        if (in_view() > 0) select(d_.pers_vars.PCK.get(d_.PERS));
        return true;
      case scan::kAltF8: remove_all(); return true;
      case scan::kF6: PRINT_SHEET(); return true;
      case scan::kAltF6: WRITE_SHEET_TABLE(); return true;
      case scan::kAltF3: IMPORT_PERS(); return true;
      case scan::kAltP: PIN_MENU(in_view() > 0 ? std::abs(current_) : 0); return true;
      case scan::kAltF5: TESTS_MONITOR(); return true;
      case ascii::kEsc:
      case scan::kF9: {
        platform::TextScreen& s = platform::current().screen;
        ui::FULL_WINDOW();
        s.text_attr = kScreenColour;
        s.clrscr();
        return false;
      }
      default: return true;
    }
  }

  void use_order(int order) {
    view().order = order;
    switch (order) {
      case kOrderBySubject: db::USE_INDEX(d_.PERS, d_.pers_by_subject); break;
      case kOrderByGrade: db::USE_INDEX(d_.PERS, d_.pers_by_grade); break;
      default: db::USE_MAIN_INDEX(d_.PERS); break;
    }
    current_ = static_cast<std::int16_t>(d_.PERS.NOWrecL);
  }

  void select(int subject) {
    SET_KAT_FILTER(subject);
    current_ = 0;
    top_ = 0;
  }

  void open() {
    if (in_view() == 0) return;
    int p = std::abs(current_);
    if (!manager_ && !SIGN_IN(p)) return;
    student_card(p, true, !manager_);
    current_ = static_cast<std::int16_t>(p);
    UNLOCK_STUDENT();
  }

  void read_station_files() {
    db::reread_list(d_.QLS);
    db::reread_list(d_.KAT);
    FOLLOW_STUDENT_LIMIT();
    db::reread_list(d_.PERS);
    const int subject = view().subject;
    SET_KAT_FILTER(d_.KAT.cmap_at(static_cast<std::uint32_t>(subject)) != 0 ? subject : 0);  // still there?
  }

  // F2: the file read afresh, to show what other workstations changed; the order by name.
  void read_afresh() {
    FOLLOW_STUDENT_LIMIT();
    db::reread_list(d_.PERS);
    use_order(kOrderByName);
    SET_KAT_FILTER(view().subject);
  }

  void add() {
    if (d_.PERS.NUMRECL >= STUDENT_LIMIT()) return ui::WARNING_BOX("БОЛЬШЕ СТУДЕНТОВ НЕЛЬЗЯ"_cp);
    int p = 0;
    student_card(p, false, false);
    if (p > 0) current_ = static_cast<std::int16_t>(p);
  }

  void choose_filter() {
    if (const std::optional<int> code = CHOOSE_SUBJECT()) select(*code);
  }

  void remove() {
    if (in_view() == 0) return;
    const int p = std::abs(current_);
    if (!LOCK_STUDENT(p)) return ui::WARNING_BOX("Эта запись заблокирована"_cp);
    if (db::GET_RECORD(d_.PERS, p)) {
      const std::string who =
          support::words_joined({d_.pers_vars.P3.get(d_.PERS), d_.pers_vars.P6.get(d_.PERS)});
      if (ui::CONFIRM_DELETE(std::string("студента "_cp) + who)) delete_student();
    } else {
      warn_and_reread(d_.PERS);
    }
    UNLOCK_STUDENT();
    current_ = static_cast<std::int16_t>(std::min<int>(p, in_view()));
  }

  void remove_all() {
    if (in_view() == 0) return;
    std::string what = support::counted(in_view(), support::words::kStudentsToDelete) + " ";
    if (filtered()) {
      what += std::string("по предмету "_cp) + subject_name(view().subject);
    } else {
      what += "по всем предметам"_cp;
    }
    if (ui::CONFIRM_DELETE_ALL(what)) delete_students_of_view();
    current_ = 0;
  }

  Databases& d_ = databases();
  bool manager_;
  std::int16_t current_ = 0, top_ = 0;
  ui::LoadedTable all_, one_;
  bool ready_;
};

}  // namespace

void students_list(Mode mode) {
  StudentsList list(mode);
  list.run();
}

void manager_students_list() { students_list(Mode::manager); }

}  // namespace app
