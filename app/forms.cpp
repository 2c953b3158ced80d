/*
 * Looks up the Forms object currently installed, creating none itself.
 */
#include "app/forms.h"

namespace app {

Forms& forms() { return platform::Installed<Forms>::get("no forms installed"); }

bool has_forms() { return platform::Installed<Forms>::has(); }

}  // namespace app
