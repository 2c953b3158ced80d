// Whether a student may go on with a test his station broke off by himself, or only with the
// teacher's leave: a setting of the data directory, kept as the flag file LEAVE.FLG there
// (as RECALC.FLG is): present, a testing station goes on with an interrupted test only once
// the teacher has given leave on the student's card; absent, the student goes on at once.
// The manager (the teacher himself at the card) never needs it.
#pragma once

#include <string_view>

namespace app {

inline constexpr std::string_view kLeaveFlagName = "LEAVE.FLG";

bool leave_needed_to_resume(std::string_view data_dir);

// Gives the leave to go on with the interrupted test of the student on the topic (the caller
// holds the student): true when there is such a test and the leave is on the disk.
bool give_leave_to_resume(std::string_view data_dir, int student, int topic);

}  // namespace app
