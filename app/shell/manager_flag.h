// The manager's flag: MNG.FLG held whole for the manager's whole run.
#pragma once

#include "app/session.h"

namespace app {

// Manager mode: opens MNG.FLG and locks it whole. When another manager holds it, asks
// whether to go on; "Нет" (or Esc) ends the program through the exit routine, "Да" goes on
// without the lock.
void take_manager_flag(Session& s);

}  // namespace app
