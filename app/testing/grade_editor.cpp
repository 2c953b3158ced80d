#include "app/testing/grade_editor.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/colours.h"
#include "app/databases.h"
#include "app/recalculation_hook.h"
#include "app/session.h"
#include "app/testing/grade_check.h"
#include "app/testing/grades.h"
#include "db/records.h"
#include "help/help.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "support/case.h"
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

// The number, a point and a blank before the grade's text.
constexpr std::string_view kTemplate = ".  #ZC   │ #ZMP"_cp;
constexpr std::int16_t kListRow = 5, kListRows = kMaxGrades;

class GradeEditor {
 public:
  GradeEditor() : d_(databases()), s_(session()) {}

  void run() {
    s_.recalculation = false;
    if (!template_.load_list(kTemplate)) return;
    // A grade given from 0 % reads "0"; only the row of a grade not yet named stays blank.
    template_.table().shows_zero = [this](int) { return !support::trimmed(d_.oc_vars.ZC.get(d_.OC)).empty(); };
    // Position numbers, the highlight gone when the list ends.
    const ui::ListSettingsScope settings({});
    draw_screen();
    for (;;) {
      std::uint16_t key = 0;
      bool list_changed = false;
      const ColourSet& c = s_.colours;
      ui::EDIT_LIST(d_.OC, template_.table(), kExitKeys,
                    {.active = c.entry(kActiveColour),
                     .field = c.entry(kFieldColour),
                     .normal = c.entry(kNormalColour)},
                    {.max_rows = kListRows, .y = kListRow, .header = "Оценка/min %"_cp}, current_, top_, key,
                    list_changed);
      changed_ = changed_ || list_changed;
      if (key_done(key)) return;
    }
  }

 private:
  inline static const ui::KeySet kExitKeys{ascii::kEsc, scan::kF1, scan::kF3,
                                           scan::kF7,   scan::kF8, scan::kF9};

  void draw_screen() {
    platform::TextScreen& screen = platform::current().screen;
    ui::FULL_WINDOW();
    screen.text_attr = kScreenColour;
    screen.clrscr();
    std::string title("Таблица назначения оценок"_cp);
    support::UPCASE_STR(title);
    screen.gotoxy(1, 1);
    ui::WRITE_CENTERED(support::SPACED_TEXT(title));
    // The entries between slashes stand for F1 to F9 in order; a bare number marks a key without
    // an action, as 2 does for F2.
    ui::toolkit().KEY_BAR_TEXT = std::string("Помощь/2/Добавить/4/5/6/Станд/Удалить/Выход"_cp);
  }

  // Acts on the key that ended the list; true when the editor is left.
  bool key_done(std::uint16_t key) {
    switch (key) {
      case scan::kF1: help::HELP("таблица оценок"_cp); break;
      case scan::kF3: add_grade(); break;
      case scan::kF7:
        STANDARD_GRADES();
        changed_ = true;
        // The old position may lie beyond the new, shorter table, so the list starts afresh.
        current_ = 0;
        top_ = 0;
        draw_screen();
        break;
      case scan::kF8: delete_grade(); break;
      case ascii::kEsc:
      case scan::kF9: return leave();
      default: break;
    }
    return false;
  }

  // Appends an empty grade for the user to fill in. An empty text is a fault of the scale, so the
  // editor cannot be left until it is filled or deleted.
  void add_grade() {
    if (d_.OC.NUMRECL >= kMaxGrades) {
      ui::WARNING_BOX("Нельзя больше оценок"_cp);
      return;
    }
    db::CLEAR_RECORD(d_.OC);
    if (!db::APPEND_RECORD(d_.OC)) return;
    changed_ = true;
    // The new record's number is handed to the list negated, as after a deletion.
    current_ = static_cast<std::int16_t>(-d_.OC.NOWrecL);
  }

  // Deletes the grade at the list's position; a position below 1 names no record, and the key is
  // then ignored.
  void delete_grade() {
    if (d_.OC.NUMRECL == 0 || current_ < 1) return;
    if (!db::DELETE_RECORD(d_.OC, current_)) return;
    changed_ = true;
    // Stays on the same number, or moves to the new last record when the last one was deleted. Of
    // four grades, deleting the 2nd gives -2, deleting the 4th gives -3; deleting the only grade
    // gives 0.
    current_ = static_cast<std::int16_t>(-std::min<int>(current_, d_.OC.NUMRECL));
    draw_screen();
  }

  bool leave() {
    if (!CHECK_GRADES()) return false;
    template_.release();
    ui::CLEAR_FROM_ROW(ui::kPlainColour, 1);
    s_.recalculation = changed_;
    run_recalculation();
    return true;
  }

  Databases& d_;
  Session& s_;
  ui::LoadedTable template_;
  std::int16_t current_ = 0, top_ = 0;
  bool changed_ = false;
};

}  // namespace

void EDIT_GRADES() {
  GradeEditor editor;
  editor.run();
}

}  // namespace app
