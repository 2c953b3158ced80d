#include "app/testing/trial_form.h"

namespace app {

// The screen form of the trial run is not built yet: the run takes the values as preset
// (from question 1, the topic's questions, variant 0, marks hidden).
bool EDIT_TRIAL_FORM() { return true; }

}  // namespace app
