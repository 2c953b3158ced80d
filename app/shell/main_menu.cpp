#include "app/shell/main_menu.h"

#include <array>
#include <string>

#include "app/colours.h"
#include "app/records/students/students_list.h"
#include "app/records/subjects/subjects_list.h"
#include "app/session.h"
#include "app/shell/exit_routine.h"
#include "app/shell/institution_name.h"
#include "app/testing/grade_editor.h"
#include "app/testing/topics_list.h"
#include "help/help.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "support/memory.h"
#include "support/numbers.h"
#include "support/strings.h"
#include "ui/boxes.h"
#include "ui/draw.h"
#include "ui/keyboard.h"
#include "ui/menu.h"
#include "ui/screen_state.h"
#include "ui/toolkit.h"

namespace app {
namespace {

namespace scan = platform::scan;
namespace ascii = platform::ascii;

constexpr std::int16_t kMenuRow = 7, kMenuColumn = 32, kMenuRows = 10;

// Each item and the screen it opens; the last, "Выход", asks CONFIRM_EXIT instead.
const std::array<MainMenuItem, 6> kItems = {{
    {"Темы"_cp, TOPICS_LIST},
    {"Оценки"_cp, EDIT_GRADES},
    {"Предметы"_cp, subjects_list},
    {"Учащиеся"_cp, manager_students_list},
    {"Название"_cp, EDIT_INSTITUTION_NAME},
    {"Выход"_cp, nullptr},
}};
// Menu numbers start at 1, so the table's size is also the number of its last item, 6 here. The
// entry without a screen has to stay last, or open_item would call a null pointer.
constexpr std::size_t kExitItem = kItems.size();

std::string item_string() {
  std::string items;
  for (const MainMenuItem& item : kItems) {
    if (!items.empty()) items += '/';
    items += item.title;
  }
  return items;
}

void draw_screen() {
  platform::TextScreen& screen = platform::current().screen;
  ui::FULL_WINDOW();
  // Set before clrscr so that the cleared screen takes this colour.
  screen.text_attr = kScreenColour;
  screen.clrscr();
  screen.gotoxy(1, 1);
  ui::WRITE_CENTERED(support::SPACED_TEXT("\"ЗОРНАВИТЕЛЬ\" V1.0"_cp));
  screen.gotoxy(1, 3);
  ui::WRITE_CENTERED(support::SPACED_TEXT("ГЛАВНОЕ МЕНЮ"_cp));
  ui::toolkit().KEY_BAR_TEXT = "Помощь/2/3/4/5/6/7/8/Выход"_cp;
}

void confirm_exit() {
  // A refusal simply returns to the menu loop; EXIT_PROGRAM throws and does not come back.
  if (ui::CONFIRM_EXIT()) EXIT_PROGRAM();
}

void open_item(std::int16_t item) {
  // The test for less than 1 comes before the cast, which would turn a negative number into a huge
  // one. Past this line item - 1 is a valid index: item 1 gives 0, item 6 gives 5.
  if (item < 1 || static_cast<std::size_t>(item) > kItems.size()) return;
  if (static_cast<std::size_t>(item) == kExitItem) return confirm_exit();
  kItems[static_cast<std::size_t>(item - 1)].screen();
}

}  // namespace

std::span<const MainMenuItem> main_menu_items() { return kItems; }

void show_memory_box() {
  const support::MemoryBudget& m = support::memory();
  const auto figure = [](std::size_t bytes) {
    return support::LONG_STR_W(static_cast<std::int32_t>(bytes), 6);
  };
  // The figures as the menu left them, before the box takes its copy of the screen; each
  // labelled, and the labels as wide, so that the figures stand one under the other.
  const std::string text = std::string("//Свободно памяти, байт:           "_cp) + figure(m.mem_avail()) +
                           std::string("/Наибольший свободный блок, байт: "_cp) + figure(m.max_avail()) + "//";
  ui::PUSH_SCREEN();
  ui::MESSAGE_BOX(0, 0, session().colours.entry(kTitleColour), "Память "_cp, text);
  ui::WAIT_ANY_KEY();
  ui::POP_SCREEN();
}

void MAIN_MENU() {
  const std::string items = item_string();
  const ui::KeySet exit_keys{ascii::kEnter, ascii::kEsc, scan::kAltM, scan::kF1, scan::kF9};
  std::int16_t item = 0;
  std::int16_t top = 0;
  for (;;) {
    draw_screen();
    const ColourSet& colours = session().colours;
    std::uint16_t key = 0;
    const ui::ListColours menu_colours{.selected = colours.entry(kHighlightColour),
                                       .normal = colours.entry(kNormalColour)};
    ui::MENU(items, exit_keys, menu_colours, {.max_rows = kMenuRows, .y = kMenuRow, .x = kMenuColumn}, item,
             top, key);
    switch (key) {
      case ascii::kEnter: open_item(item); break;
      case ascii::kEsc:
      case scan::kF9: confirm_exit(); break;
      case scan::kAltM: show_memory_box(); break;
      case scan::kF1: help::HELP("главное меню"_cp); break;
      default: break;
    }
    item = static_cast<std::int16_t>(-item);
  }
}

}  // namespace app
