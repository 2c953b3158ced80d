// The test itself: a student (or, for a trial run, an anonymous user) answers the questions
// of a drawn variant of one topic under its time limit and gets a result in per cent, which
// for a student also goes into his protocol file (protocol.h).
#pragma once

#include <cstdint>
#include <functional>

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
//
// `store`, when given, stores a student's result (0..100) once the test has ended and its
// protocol is on the disk, and before the result box shows it: a kill or a power cut while the
// box waits for its key cannot then lose a result the student has seen. A retake's protocol is
// written beside the one of the stored result (pending_protocol_file_name): with a store the
// caller puts it in place when it stores the result; without one it takes its place at the end.
//
// A protocol the system refuses (a full disk) is said in a warning with its reason: at the
// start the test does not take place (-1, no protocol left); later the test goes on, and the
// warning comes before the result box.
using ResultStore = std::function<void(std::int16_t result)>;
void TAKE_TEST(std::uint16_t student, std::uint16_t topic_position, std::uint16_t questions_wanted,
               std::int16_t& result, const ResultStore& store = {});

}  // namespace app
