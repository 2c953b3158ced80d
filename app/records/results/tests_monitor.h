// The teacher's view of the tests under way (Alt-F5 in the students list): a line for each
// test with a resume state in the data directory, that is each test begun and not yet stored,
// whether a station is asking it now (its running mark held) or its station died. Each line:
// the student, the topic, the question he is at (or the answers given), the time left (as it
// runs, for a test under way), what it is, and the station. The lines follow the states as
// they change (looked at every second while the screen waits for a key).
//   Enter on a test broken off: let the student go on (the leave LEAVE.FLG asks for), end it
//   as it stands (the questions left count as wrong, the result stored with the prefix of an
//   interrupted test) or annul it (its answers and protocol gone, the record as it was): these
//   two under the student's lock, after a question; the leave without it (the student may sit
//   at his card waiting for it, and no station writes a state no station may go on with).
//   F5 the protocol as far as it goes, marked unfinished; F4 the setting LEAVE.FLG switched;
//   F1 the help "тесты сейчас"; Esc and F9 leave.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/testing/resume_state.h"

namespace app {

struct TestNow {
  ResumeState state;
  bool running = false;  // a station asks its questions now
};

// Every test with a resume state in the data directory, by student code and topic code.
std::vector<TestNow> tests_now(std::string_view data_dir);

// The line of a test for the student (surname and initials) and the topic, its state written
// `since_written` seconds ago (the time left of a test under way runs from then): at most 76
// characters.
std::string test_now_line(const TestNow& t, std::string_view student, std::string_view topic,
                          std::uint32_t since_written);

void TESTS_MONITOR();

}  // namespace app
