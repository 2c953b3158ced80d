// Student sign-in at a testing station, an option of the data directory: while "SIGNIN.FLG"
// is there, a student's card opens only with his PIN (pin_file.h). The form asks for it after
// the student is chosen in the list, before his card: a right PIN opens the card; a wrong one
// is refused and counted, and the next try of that student, at any station, waits the pause
// that his wrong tries ask for (pin_rules.h); a student without a PIN is told to ask the
// teacher. Without the flag file a card opens as it always did.
#pragma once

#include <string>
#include <string_view>

namespace app {

inline constexpr std::string_view kSignInFlagName = "SIGNIN.FLG";

// Whether the stations of the session's data directory ask for PINs.
bool sign_in_on();
// The flag file made or erased; 0 or the DOS code.
int set_sign_in(bool on);

// The sign-in of the student at this position of the students list (his name from PERS):
// true when his card may open. Always true while sign-in is off.
bool SIGN_IN(int position);

}  // namespace app
