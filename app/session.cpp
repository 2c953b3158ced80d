/*
 * Gives access to the one Session currently installed through SessionScope.
 */
#include "app/session.h"

namespace app {

Session& session() { return platform::Installed<Session>::get("no session installed"); }

bool has_session() { return platform::Installed<Session>::has(); }

}  // namespace app
