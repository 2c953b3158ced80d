#include "app/shell/exit_routine.h"

#include <exception>

#include "app/forms.h"
#include "app/shell/banner.h"
#include "app/shell/card_forms.h"
#include "db/open.h"
#include "platform/platform.h"
#include "support/fatal.h"
#include "support/locking.h"
#include "ui/boxes.h"
#include "ui/cursor.h"
#include "ui/draw.h"
#include "ui/screen_state.h"

namespace app {
namespace {

constexpr std::uint8_t kReasonRow = 1;

void release_flag_locks(Session& s) {
  // take_manager_flag opens this file in manager mode only, so testing mode leaves it alone.
  if (s.mode == Mode::manager) support::UNLOCK_FILE(s.manager_flag);
  support::UNLOCK_FILE(s.test_flag);
}

}  // namespace

void EXIT_PROGRAM() { throw support::ProgramExit{}; }

void install_exit_routine(Session& s) { s.exit_routine_installed = true; }

void run_exit_routine(Session& s) {
  if (!s.exit_routine_installed) return;
  s.exit_routine_installed = false;
  platform::Platform& machine = platform::current();
  try {
    ui::FULL_WINDOW();
    machine.screen.text_attr = ui::kPlainColour;
    machine.screen.clrscr();
    release_flag_locks(s);
    db::CLOSE_ALL();
    if (has_forms()) free_card_forms(forms());  // they were bound to the files just closed
    ui::CTRL_BREAK_EXIT(kReasonRow, s.exit_reason);
    show_exit_banner(s.colours.entry(kTitleColour));
    ui::BLINK_ON();
    ui::SHOW_CURSOR();
  } catch (const support::ProgramExit&) {
    // A fatal error here ends the routine, as a second halt would; what it showed stays.
  } catch (const std::exception&) {
    // So does a run-time error.
  }
  machine.console->print_after_exit(screen_lines(machine.screen));
}

std::string screen_lines(const platform::TextScreen& screen) {
  using platform::TextScreen;
  std::string rows[TextScreen::kRows];
  // last = -1 means no text was seen yet; a blank screen then gives an empty string. Text on rows
  // 3 and 5 gives first = 2 and last = 4, and blank row 4 is kept as an empty line.
  int first = 0, last = -1;
  for (int y = 1; y <= TextScreen::kRows; ++y) {
    std::string& row = rows[y - 1];
    for (int x = 1; x <= TextScreen::kColumns; ++x) {
      const std::uint8_t c = screen.char_at(x, y);
      row += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);  // text, never control bytes
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    if (row.empty()) continue;
    if (last < 0) first = y - 1;
    last = y - 1;
  }
  std::string out;
  for (int i = first; i <= last; ++i) out += rows[i] + "\n";
  return out;
}

}  // namespace app
