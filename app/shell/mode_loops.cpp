#include "app/shell/mode_loops.h"

#include "app/shell/exit_routine.h"
#include "help/help.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "ui/boxes.h"
#include "ui/keyboard.h"
#include "ui/screen_state.h"

namespace app {

void run_testing_mode() {
  // The students list of the testing station comes here, before each question.
  while (!ui::CONFIRM_EXIT()) {
  }
  EXIT_PROGRAM();
}

void run_manager_mode() {
  // The main menu takes this screen's place; until then it is empty, shows its help and
  // leaves.
  platform::TextScreen& screen = platform::current().screen;
  ui::FULL_WINDOW();
  screen.text_attr = 0x07;
  screen.clrscr();
  for (;;) {
    const std::uint8_t key = ui::READ_COMMAND_KEY();
    if (key == platform::scan::kF1) help::HELP("главное меню"_cp);
    if ((key == platform::ascii::kEsc || key == platform::scan::kF9) && ui::CONFIRM_EXIT()) EXIT_PROGRAM();
  }
}

void run_mode(const Session& s) {
  if (s.mode == Mode::testing) run_testing_mode();
  run_manager_mode();
}

}  // namespace app
