/*
 * Looks up the Databases object currently installed through platform::Installed, creating none
 * itself.
 */
#include "app/databases.h"

namespace app {

Databases& databases() { return platform::Installed<Databases>::get("no databases installed"); }

bool has_databases() { return platform::Installed<Databases>::has(); }

}  // namespace app
