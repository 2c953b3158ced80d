#include "app/records/students/student_lock_wait.h"

#include <optional>
#include <string>

#include "app/databases.h"
#include "app/workstation_flags.h"
#include "db/records.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "support/strings.h"
#include "ui/boxes.h"
#include "ui/keyboard.h"
#include "ui/screen_state.h"

namespace app {

namespace {

constexpr int kLockRetryMs = 500;
constexpr std::uint8_t kWaitBoxColour = 0x70;

}  // namespace

bool lock_student_waiting(int position) {
  if (LOCK_STUDENT(position)) return true;
  Databases& d = databases();
  db::GET_CASH(d.PERS, position);  // his name for the box
  const std::string who =
      support::words_joined({d.pers_vars.P3.get(d.PERS), d.pers_vars.P6.get(d.PERS)});
  ui::PUSH_SCREEN();
  ui::MESSAGE_BOX(0, 0, kWaitBoxColour, "",
                  std::string("Запись "_cp) + who +
                      std::string(" заблокирована/Жду освобождения.../Esc - прекратить"_cp));
  platform::Platform& machine = platform::current();
  bool locked = false;
  for (;;) {
    ui::poll_interrupt();
    machine.console->present(machine.screen);
    const std::optional<platform::Key> key = machine.console->wait_key(kLockRetryMs);
    if (key && !key->extended && key->code == platform::ascii::kEsc) break;
    if (LOCK_STUDENT(position)) {
      locked = true;
      break;
    }
  }
  ui::POP_SCREEN();
  return locked;
}

}  // namespace app
