// The form of a trial run ("ed-tsto", "Пробный опрос"): the service record's first question,
// questions, variant and show-marks option, edited before the run.
#pragma once

namespace app {

// Edits the trial run's values in the service record; true when the user confirmed them
// with Enter (F1 shows the help "пробный опрос" and edits again), false when he left.
bool EDIT_TRIAL_FORM();

}  // namespace app
