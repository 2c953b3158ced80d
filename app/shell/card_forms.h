// The card forms of start-up: loaded after the application's databases are open, since
// loading binds their fields to those files; freed when the files close.
#pragma once

#include "app/forms.h"

namespace app {

// LOAD_TBL of "ED-hk2", "ED-hkz", "ED_hP2" and "ED-zch", in this order, from the program
// directory into f. A missing or malformed form is fatal, as every load error.
void load_card_forms(Forms& f);

// Releases the four forms (FREE_TBL).
void free_card_forms(Forms& f);

}  // namespace app
