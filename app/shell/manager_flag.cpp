/*
 * Tries for the manager's lock and leaves the decision to the user when it is not granted, so a
 * normal return does not prove that the lock is held.
 */
#include "app/shell/manager_flag.h"

#include <string>

#include "app/shell/exit_routine.h"
#include "app/workstation_flags.h"
#include "platform/cp866.h"
#include "support/locking.h"
#include "ui/boxes.h"

namespace app {

void take_manager_flag(Session& s) {
  open_flag_file(s.manager_flag, s.data_dir, kManagerFlagName);
  if (support::LOCK_WHOLE(s.manager_flag)) return;
  const std::string question = std::string("Кажется, кто-то уже работает с данными/в разделе "_cp) +
                               ui::path_in_box(s.data_dir) + std::string("/в привилегированном режиме"_cp) +
                               std::string("/Совместная работа опасна.//Продолжать ?"_cp);
  // start_up installs the exit routine before calling this, so a refusal still gets the full
  // clean-up.
  if (!ui::ASK_YES_NO(question, false)) EXIT_PROGRAM();
}

}  // namespace app
