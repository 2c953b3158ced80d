// The manager's PINs of the students (Alt-P in the students list), in the menu "PIN-коды":
//   a new PIN for the student under the cursor, or for every student of the view;
//   the stations' sign-in turned on or off (sign_in.h).
// A new PIN replaces the old one, after the question when there was one. The PINs are made
// from the system's random source and printed on slips (the student's name, subject and
// code, the PIN, cut lines between the slips), into the file named on the bottom line (the
// last report's file to begin with) or, with the line left empty, on the printer, and are
// stored (as keys only, pin_file.h) only when the printout is whole: a
// PIN nobody can read never locks a student out, and a printout given up leaves the old ones.
#pragma once

#include <string>
#include <vector>

namespace app {

struct PinSlip {
  int code = 0;
  std::string surname, first_name, patronymic, subject;
  std::string pin;
};

// The lines of one slip (CP866), the cut line before it; the institution's name heads it.
std::vector<std::string> pin_slip_lines(const std::string& institution, const PinSlip& slip);

// The menu, over the student at this position of the list (0: none in the view).
void PIN_MENU(int position);

}  // namespace app
