#include "app/records/subjects/subjects_list.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "app/colours.h"
#include "app/databases.h"
#include "app/elsewhere.h"
#include "app/records/records_state.h"
#include "app/records/results/recalculation.h"
#include "app/records/students/pending_deletion.h"
#include "app/records/students/student_delete.h"
#include "app/records/students/student_filter.h"
#include "app/records/subjects/subject_card.h"
#include "app/records/subjects/subject_load.h"
#include "app/session.h"
#include "db/records.h"
#include "help/help.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/platform.h"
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

constexpr std::int16_t kRows = 17, kRow = 3;

void clear_screen() {
  platform::TextScreen& s = platform::current().screen;
  ui::FULL_WINDOW();
  s.text_attr = kScreenColour;
  s.clrscr();
}

void draw_screen() {
  clear_screen();
  platform::current().screen.gotoxy(1, 1);
  ui::WRITE_CENTERED(support::SPACED_TEXT("СПИСОК ПРЕДМЕТОВ ЭКЗАМЕНОВ"_cp));
}

class SubjectsList {
 public:
  SubjectsList() : ready_(line_.load_list(kSubjectsTemplate)) {}
  SubjectsList(const SubjectsList&) = delete;
  SubjectsList& operator=(const SubjectsList&) = delete;

  void run() {
    if (!ready_) return;
    bool redraw = true;
    for (;;) {
      if (redraw) {
        draw_screen();
        current_ = static_cast<std::int16_t>(-std::abs(current_));  // the list is drawn afresh
      }
      const std::uint16_t key = choose();
      redraw = false;
      switch (key) {
        case scan::kF1: help::HELP("список предметов"_cp); break;
        case scan::kF3: redraw = add(); break;
        case ascii::kEnter: redraw = open(); break;
        case scan::kF8: redraw = remove(); break;
        case ascii::kEsc:
        case scan::kF9: return;
        default: break;
      }
    }
  }

 private:
  std::uint16_t choose() {
    ui::toolkit().KEY_BAR_TEXT = "Помощь/2/Добав./4/5/6/7/Удалить/Выход"_cp;
    const ui::ListSettingsScope settings({.number_column = true, .search_mode = true});
    const ColourSet& c = session().colours;
    std::uint16_t key = 0;
    ui::CHOOSE_LIST(databases().KAT, line_.table(),
                    ui::KeySet{ascii::kEnter, ascii::kEsc, scan::kF1, scan::kF3, scan::kF8, scan::kF9},
                    {.selected = c.entry(kHighlightColour), .normal = c.entry(kNormalColour)},
                    {.max_rows = kRows, .y = kRow, .header = "Предмет/Тем/Зачетов"_cp}, current_, top_, key);
    return key;
  }

  // Each returns whether the screen is to be drawn afresh.
  bool add() {
    if (subject_count() >= kMaxSubjects) {
      ui::WARNING_BOX("БОЛЬШЕ ПРЕДМЕТОВ НЕЛЬЗЯ"_cp);
      return false;
    }
    int p = 0;
    subject_card(p, kNewSubjectCard);
    if (p > 0) current_ = static_cast<std::int16_t>(p);
    return true;
  }

  bool open() {
    if (subject_count() == 0) return false;
    int p = current_;
    subject_card(p, kExistingSubjectCard);
    current_ = static_cast<std::int16_t>(p);
    return true;
  }

  bool remove() {
    if (subject_count() == 0) return false;
    Databases& d = databases();
    if (!db::GET_RECORD(d.KAT, current_)) return false;
    std::string name = d.kat_vars.KN.get(d.KAT);
    support::TRIM(name);
    // A subject goes with all its students and protocols: with students it is a mass
    // deletion, and a single Enter deletes nothing.
    const std::string question = std::string("предмет "_cp) + name;
    const bool confirmed = subject_has_students(static_cast<int>(d.KAT.HREC))
                               ? ui::CONFIRM_DELETE_ALL(question)
                               : ui::CONFIRM_DELETE(question);
    if (!confirmed) return false;
    delete_subject(current_);
    return true;
  }

  ui::LoadedTable line_;
  bool ready_;
  std::int16_t current_ = 0, top_ = 0;
};

}  // namespace

void subjects_list() {
  session().recalculation = false;
  SubjectsList list;
  list.run();
  clear_screen();
  RECALC();
}

bool subject_has_students(int code) {
  Databases& d = databases();
  const int selected = records_state().student_view.subject;
  SET_KAT_FILTER(code);
  const bool any = d.PERS.filtered_count() > 0;
  SET_KAT_FILTER(selected);
  return any;
}

bool delete_subject(int position) {
  Databases& d = databases();
  if (!db::GET_CASH(d.KAT, position)) return false;
  const int code = static_cast<int>(d.KAT.HREC);
  const int selected = records_state().student_view.subject;
  SET_KAT_FILTER(code);
  bool deleted = false;
  {
    // From the first student to the subject itself: a kill in between is finished at the next
    // start, no protocol of a deleted student left.
    const PendingDeletion pending(mark_of_view(code));
    if (delete_students_of_view()) {
      // Reading the students loads their subject: its position is found again by its code.
      deleted = db::DELETE_RECORD(d.KAT, d.KAT.cmap_at(static_cast<std::uint32_t>(code)));
      if (!deleted) warn_and_reread(d.KAT);
    }
  }
  SET_KAT_FILTER(deleted && selected == code ? 0 : selected);
  return deleted;
}

}  // namespace app
