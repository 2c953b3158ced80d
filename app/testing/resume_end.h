// What the teacher does with a test whose station died, in place of the student going on: end
// it as it stands, or annul it. Both are for a test no station is asking (the caller holds the
// student), and each leaves, after a kill at any point, either the test as it was or as done.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/testing/resume_state.h"

namespace app {

// The state of the test ended as it stands: the questions not asked count as wrong, as at the
// student's own interruption, and the result line has the prefix of an interrupted test. A test
// that had ended already (its result not yet stored) is left as it was.
ResumeState ended_as_it_stands(const ResumeState& s);

// Where the test's protocol is being written: the ".NEW" beside the stored result's for a
// retake, else its own.
std::string unfinished_protocol_name(std::string_view data_dir, const ResumeState& s);

// The line that marks the protocol of the test as unfinished where it is shown ("*** Тест не
// закончен: " + the answers given of n, or that its result is not stored yet).
std::string unfinished_protocol_note(const ResumeState& s);

// Ends the test as it stands: its protocol's last line written and synced, then its state
// (ended_as_it_stands) written. The result (0..100) for the caller to store, or -1 when the
// protocol or the state cannot be written (with the warning).
std::int16_t end_interrupted_test(std::string_view data_dir, const ResumeState& s);

// Whether the record's result `result` of the day `date` is the one the ended test stored: its
// station died after the store and before it erased the state. Such a test is only closed
// (close_stored_test), never stored again (another day it would take that day's date).
inline bool result_already_stored(const ResumeState& s, int result, std::uint16_t date) {
  return s.phase == TestPhase::ended && date != 0 && s.date == date && s.result == result;
}

// Once the ended test's result is stored: a retake's protocol in place of the stored result's,
// the state erased.
void close_stored_test(std::string_view data_dir, const ResumeState& s);

// Annuls the test: the state and the protocol it was writing erased (the protocol of an
// earlier stored result stays, as the record's result does).
void annul_interrupted_test(std::string_view data_dir, const ResumeState& s);

}  // namespace app
