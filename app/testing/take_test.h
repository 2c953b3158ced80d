// The test itself: a student (or, for a trial run, an anonymous user) answers the questions
// of a drawn variant of one topic under its time limit and gets a result in per cent, which
// for a student also goes into his protocol file (protocol.h).
#pragma once

#include <cstdint>

namespace app {

// TAKE_TEST: student is the student's record code (0 = trial run), topic_position the
// topic's position in the topics list, questions_wanted 0 for all the topic's questions.
// The caller has made the student's, his subject's and the topic-in-subject records current
// and stores the result. result: the per cent 0..100, or -1 when no test took place (the
// student declined, the trial form was left, the topic has no questions, or its question
// file could not be opened).
//
// During a student's test at a testing station, Ctrl-Break is his interruption of the test:
// the interrupted ending runs and the station goes on. Everywhere else it keeps its meaning.
void TAKE_TEST(std::uint16_t student, std::uint16_t topic_position, std::uint16_t questions_wanted,
               std::int16_t& result);

}  // namespace app
