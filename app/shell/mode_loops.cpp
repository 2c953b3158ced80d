#include "app/shell/mode_loops.h"

#include "app/records/students/students_list.h"
#include "app/shell/exit_routine.h"
#include "app/shell/main_menu.h"
#include "ui/boxes.h"

namespace app {

void run_testing_mode() {
  do {
    students_list(Mode::testing);
  } while (!ui::CONFIRM_EXIT());
  EXIT_PROGRAM();
}

void run_manager_mode() { MAIN_MENU(); }

void run_mode(const Session& s) {
  if (s.mode == Mode::testing) run_testing_mode();
  run_manager_mode();
}

}  // namespace app
