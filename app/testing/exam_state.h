// The state of the test under way (one call of TAKE_TEST), shared by the question screens
// and the judging of answers, and the colours the test is drawn in.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/testing/question_index.h"
#include "app/testing/scoring.h"
#include "ui/multiline_menu.h"

namespace app {

struct TestColours {
  ui::MultilineColours menu;
  std::uint8_t right = 0, incomplete = 0, wrong = 0;  // the feedback boxes
};
// The colours on a colour display, or on a monochrome one.
TestColours test_colours(bool colour_display);

// How a test ended.
enum class Ending : std::uint8_t { normal, early, time_over, interrupted };
// The message of an ending that was not the normal one, for the student's name.
std::string ending_message(Ending e, std::string_view name);
// What stands before the result text on the protocol's last line ("" for the normal end).
std::string_view ending_prefix(Ending e);

struct TestState {
  int student = 0;   // the student's record code; 0 = trial run
  int n = 0;         // questions in this test
  int k = 0;         // the question being asked, 1..n
  int answered = 0;  // the divisor of the result
  int minimum = 0;   // right answers needed
  Points score;
  std::uint8_t variant = 0;
  bool feedback = true;
  bool weighted = false;  // the topic carries a weight in the student's subject
  std::int16_t result = 0;
  std::string name;  // how the messages address the student
  TestColours colours;

  // The question being asked: the variants the student marked (index 0 = variant 1), and for
  // a typed question its correct answer.
  std::array<bool, kMaxVariants + 1> marks{};
  bool typed = false;
  std::string correct_answer;
  // The outcome mark of the last judged answer, for the protocol.
  std::string outcome_mark;

  bool trial() const { return student == 0; }
};

}  // namespace app
