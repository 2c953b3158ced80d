// The demo school's past, made by the program itself: on past school days its students take
// tests at a testing station, answering by the key with their skill, and get credit scores
// on their cards; at the end the recalculation runs, as at the program's start.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "tools/demo_machine.h"
#include "tools/demo_sources.h"

namespace tools {

// The record codes of the directory's students, by student_key of their names; code 0: two
// students of that name.
using StudentCodes = std::map<std::string, int>;
// The key of a student's names, written any way (CP866): his names as a card stores them.
std::string student_key(std::string_view surname, std::string_view first_name, std::string_view patronymic);

// When the history happened, chosen here only: day d is the d-th school day (Monday to
// Friday) before today's date, and the i-th event of a day (0, 1, ...) begins at 9:00 +
// 5 × i minutes. Nothing of the history lies on today or after it.
platform::DosDateTime history_moment(const platform::DosDateTime& today, int day, int index_in_day);

// Runs the events on the installed program pieces (the data directory's databases open,
// test.FLG open in the session), day after day from the earliest, each day's events in
// the order of the file, with the machine's clock at their moments; then RECALC with the
// clock at `today`. A fault of history.txt is a SourceError of `history_file`, a box of the
// program a Failure. Returns the number of tests taken.
int make_history(const std::vector<HistoryEvent>& events, const StudentCodes& students,
                 const std::string& history_file, HeadlessMachine& machine,
                 const platform::DosDateTime& today);

}  // namespace tools
