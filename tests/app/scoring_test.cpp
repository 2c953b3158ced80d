// The rules of judging and scoring: verdicts with their points and marks, the per cent, the
// early stop and the numbers a topic gives a test.
#include "app/testing/scoring.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/cp866.h"

namespace {

using app::Outcome;
using app::Verdict;
using platform::cp866_to_utf8;
using platform::utf8_to_cp866;

// marks and correct run parallel, one entry per option. The two numbers in want are the right
// options marked and the right options there are: 1 of 2 gives the mark 1/2 and 0.5 points.
struct ChoiceCase {
  std::vector<bool> correct, marks;
  Outcome want;
  const char* mark;
  double points;
};

// One mark on a wrong option makes the whole answer wrong, however many right ones are marked too.
// Without such a mark the answer is incomplete and earns the share found, and that holds for no
// marks at all: 0/2, not wrong.
TEST(Scoring, ChoiceVerdictsWithPointsAndMarks) {
  const std::vector<bool> a_and_c{true, false, true, false};
  const std::vector<bool> only_b{false, true, false};
  const ChoiceCase cases[] = {
      {a_and_c, {true, false, false, false}, {Verdict::incomplete, 1, 2}, "1/2", 0.5},
      {a_and_c, {true, true, false, false}, {Verdict::wrong}, "-", 0.0},
      {a_and_c, {true, false, true, false}, {Verdict::right}, "+", 1.0},
      {a_and_c, {false, false, false, true}, {Verdict::wrong}, "-", 0.0},
      {a_and_c, {true, true, true, true}, {Verdict::wrong}, "-", 0.0},
      {a_and_c, {false, false, false, false}, {Verdict::incomplete, 0, 2}, "0/2", 0.0},
      {only_b, {false, true, false}, {Verdict::right}, "+", 1.0},
      {only_b, {true, false, false}, {Verdict::wrong}, "-", 0.0},
      {{true, true, true}, {true, true, false}, {Verdict::incomplete, 2, 3}, "2/3", 2.0 / 3.0},
  };
  for (const ChoiceCase& c : cases) {
    // std::vector<bool> packs its bits and cannot be viewed as a span of bool, so the values are
    // copied into plain arrays. They hold 16 options, which no case may exceed.
    bool marks[16] = {}, correct[16] = {};
    for (std::size_t i = 0; i < c.marks.size(); ++i) marks[i] = c.marks[i];
    for (std::size_t i = 0; i < c.correct.size(); ++i) correct[i] = c.correct[i];
    const Outcome o = app::judge_choice(std::span<const bool>(marks, c.marks.size()),
                                        std::span<const bool>(correct, c.correct.size()));
    SCOPED_TRACE(c.mark);
    EXPECT_EQ(o, c.want);
    EXPECT_EQ(o.mark(), c.mark);
    EXPECT_DOUBLE_EQ(o.points(), c.points);
  }
}

TEST(Scoring, TypedAnswersComparedWithoutCaseAndSurroundingBlanks) {
  // The right answer is prepared once: its label "а." and the blanks go and the letters become
  // capitals. The typed text below is passed raw against it.
  const std::string correct = app::correct_typed_answer(utf8_to_cp866("а.  Москва  "));
  EXPECT_EQ(cp866_to_utf8(correct), "МОСКВА");
  for (const char* typed : {"Москва", "  москва ", "МОСКВА", "мОсКвА   "})
    EXPECT_TRUE(app::typed_answer_right(utf8_to_cp866(typed), correct)) << typed;
  for (const char* typed : {"Моск ва", "Москва1", "", "Москв"})
    EXPECT_FALSE(app::typed_answer_right(utf8_to_cp866(typed), correct)) << typed;
  EXPECT_EQ(cp866_to_utf8(app::typed_answer_text(utf8_to_cp866(" ёлка Yes "))), "ЁЛКА YES");
  EXPECT_EQ(app::typed_answer_text(std::string(50, 'x')).size(), app::kTypedAnswerChars);
}

TEST(Scoring, PercentRoundsHalvesAwayFromZero) {
  struct Case {
    double score;
    int answered, want;
  };
  // 1 of 8 is 12.5 and 5 of 8 is 62.5; rounding halves to even would give 12 and 62 in place of 13
  // and 63. With no answered questions the result is 0 even for a score of 2.
  const Case cases[] = {{0.5, 1, 50}, {1, 3, 33}, {2, 3, 67}, {1, 8, 13}, {5, 8, 63},
                        {0.5, 4, 13}, {3, 8, 38}, {0, 5, 0},  {2, 0, 0},  {10, 10, 100}};
  for (const Case& c : cases)
    EXPECT_EQ(app::result_percent(c.score, c.answered), c.want) << c.score << "/" << c.answered;
  EXPECT_EQ(cp866_to_utf8(app::result_text(63)), "Результат: 63%");
  EXPECT_EQ(app::result_text(-1), "");
}

TEST(Scoring, EarlyStopAtTheMinimumAndNeverOnTheLastQuestion) {
  // Minimum 6 of 10: after 4 wrong answers 0 + 6 is not below 6; after the fifth, 0 + 5 is.
  EXPECT_FALSE(app::minimum_out_of_reach(0, 4, 10, 6));
  EXPECT_TRUE(app::minimum_out_of_reach(0, 5, 10, 6));
  EXPECT_TRUE(app::minimum_out_of_reach(0.5, 5, 10, 6));   // 5.5 < 6
  EXPECT_FALSE(app::minimum_out_of_reach(1.0, 5, 10, 6));  // 6 is not below 6
  EXPECT_FALSE(app::minimum_out_of_reach(0, 10, 10, 6));   // the last question: k = n
  // A minimum of 0 cannot be missed, as the score plus the questions left is at least 0: here 0 +
  // 2.
  EXPECT_FALSE(app::minimum_out_of_reach(0, 1, 3, 0));
}

TEST(Scoring, NumbersOfATopic) {
  EXPECT_EQ(app::seconds_per_question(1.5), 90);
  EXPECT_EQ(app::seconds_per_question(0.0125), 1);  // 0.75 s
  EXPECT_EQ(app::seconds_per_question(0), 0);
  EXPECT_EQ(app::seconds_per_question(-2), 0);
  // An absurdly large time becomes 0, which time_text below words as no limit, and so does a
  // negative one.
  EXPECT_EQ(app::seconds_per_question(1e30), 0);
  EXPECT_EQ(app::minimum_right(60, 10), 6);
  EXPECT_EQ(app::minimum_right(50, 5), 3);  // 2.5
  EXPECT_EQ(app::minimum_right(0, 7), 0);
  EXPECT_EQ(cp866_to_utf8(app::time_text(0)), "/без ограничения времени./");
  // The argument is in seconds and the text in minutes with one decimal: 90 / 60 = 1.5.
  EXPECT_EQ(cp866_to_utf8(app::time_text(90)), "/за 1.5 минут./");
  EXPECT_EQ(cp866_to_utf8(app::time_text(600)), "/за 10.0 минут./");
}

}  // namespace
