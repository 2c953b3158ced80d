// The rules of judging and scoring: verdicts with their points and marks, the per cent, the
// early stop and the numbers a topic gives a test.
#include "app/testing/scoring.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/cp866.h"

namespace {

using app::Outcome;
using app::Points;
using app::Verdict;

// The score of a run of answers.
Points score_of(const std::vector<Outcome>& answers) {
  Points sum;
  for (const Outcome& o : answers) sum += o.points();
  return sum;
}
// `count` copies of one answer.
std::vector<Outcome> times(int count, Outcome o) {
  return std::vector<Outcome>(static_cast<std::size_t>(count), o);
}
std::vector<Outcome> operator+(std::vector<Outcome> a, const std::vector<Outcome>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
using platform::cp866_to_utf8;
using platform::utf8_to_cp866;

struct ChoiceCase {
  std::vector<bool> correct, marks;
  Outcome want;
  const char* mark;
  Points points;
};

TEST(Scoring, ChoiceVerdictsWithPointsAndMarks) {
  const std::vector<bool> a_and_c{true, false, true, false};
  const std::vector<bool> only_b{false, true, false};
  const ChoiceCase cases[] = {
      {a_and_c, {true, false, false, false}, {Verdict::incomplete, 1, 2}, "1/2", Points::fraction(1, 2)},
      {a_and_c, {true, true, false, false}, {Verdict::wrong}, "-", {}},
      {a_and_c, {true, false, true, false}, {Verdict::right}, "+", Points::whole(1)},
      {a_and_c, {false, false, false, true}, {Verdict::wrong}, "-", {}},
      {a_and_c, {true, true, true, true}, {Verdict::wrong}, "-", {}},
      {a_and_c, {false, false, false, false}, {Verdict::incomplete, 0, 2}, "0/2", {}},
      {only_b, {false, true, false}, {Verdict::right}, "+", Points::whole(1)},
      {only_b, {true, false, false}, {Verdict::wrong}, "-", {}},
      {{true, true, true}, {true, true, false}, {Verdict::incomplete, 2, 3}, "2/3", Points::fraction(2, 3)},
  };
  for (const ChoiceCase& c : cases) {
    bool marks[16] = {}, correct[16] = {};
    for (std::size_t i = 0; i < c.marks.size(); ++i) marks[i] = c.marks[i];
    for (std::size_t i = 0; i < c.correct.size(); ++i) correct[i] = c.correct[i];
    const Outcome o = app::judge_choice(std::span<const bool>(marks, c.marks.size()),
                                        std::span<const bool>(correct, c.correct.size()));
    SCOPED_TRACE(c.mark);
    EXPECT_EQ(o, c.want);
    EXPECT_EQ(o.mark(), c.mark);
    EXPECT_EQ(o.points().units(), c.points.units());
  }
}

TEST(Scoring, TypedAnswersComparedWithoutCaseAndSurroundingBlanks) {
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
  const Outcome right{Verdict::right}, wrong{Verdict::wrong};
  const auto incomplete = [](int a, int b) { return Outcome{Verdict::incomplete, a, b}; };
  struct Case {
    const char* what;
    std::vector<Outcome> answers;
    int answered, want;
  };
  const Case cases[] = {
      {"1/2 of 1", {incomplete(1, 2)}, 1, 50},
      {"1 of 3", {right}, 3, 33},
      {"2 of 3", times(2, right), 3, 67},
      {"1 of 8", {right}, 8, 13},
      {"5 of 8", times(5, right), 8, 63},
      {"1/2 of 4", {incomplete(1, 2)}, 4, 13},
      {"3 of 8", times(3, right), 8, 38},
      {"0 of 5", times(5, wrong), 5, 0},
      {"nothing answered", times(2, right), 0, 0},
      {"10 of 10", times(10, right), 10, 100},
      // Exact halves, below the half in binary floating point. The first: 4 correct
      // variants of which "а", "б", "в" are marked, questions 2-6 right, 7-10 wrong.
      {"5.75 of 10", std::vector<Outcome>{incomplete(3, 4)} + times(5, right) + times(4, wrong), 10, 58},
      {"2.875 of 5", times(2, right) + std::vector<Outcome>{incomplete(7, 8)}, 5, 58},
      {"4.6 of 8", times(4, right) + std::vector<Outcome>{incomplete(3, 5)}, 8, 58},
      {"3.3 of 12", times(3, right) + std::vector<Outcome>{incomplete(3, 10)}, 12, 28},
  };
  for (const Case& c : cases)
    EXPECT_EQ(app::result_percent(score_of(c.answers), c.answered), c.want) << c.what;
  EXPECT_EQ(cp866_to_utf8(app::result_text(63)), "Результат: 63%");
  EXPECT_EQ(app::result_text(-1), "");
}

TEST(Scoring, EarlyStopAtTheMinimumAndNeverOnTheLastQuestion) {
  // Minimum 6 of 10: after 4 wrong answers 0 + 6 is not below 6; after the fifth, 0 + 5 is.
  EXPECT_FALSE(app::minimum_out_of_reach({}, 4, 10, 6));
  EXPECT_TRUE(app::minimum_out_of_reach({}, 5, 10, 6));
  EXPECT_TRUE(app::minimum_out_of_reach(Points::fraction(1, 2), 5, 10, 6));  // 5.5 < 6
  EXPECT_FALSE(app::minimum_out_of_reach(Points::whole(1), 5, 10, 6));       // 6 is not below 6
  EXPECT_FALSE(app::minimum_out_of_reach({}, 10, 10, 6));                    // the last question: k = n
  EXPECT_FALSE(app::minimum_out_of_reach({}, 1, 3, 0));
  // A hundred answers of 1 of 10 are 10 points; with one question left 11 is not below 11
  // (summed in binary floating point they fall short of 10).
  EXPECT_FALSE(app::minimum_out_of_reach(score_of(times(100, {Verdict::incomplete, 1, 10})), 100, 101, 11));
}

TEST(Scoring, NumbersOfATopic) {
  EXPECT_EQ(app::seconds_per_question(1.5), 90);
  EXPECT_EQ(app::seconds_per_question(0.0125), 1);  // 0.75 s
  EXPECT_EQ(app::seconds_per_question(0), 0);
  EXPECT_EQ(app::seconds_per_question(-2), 0);
  EXPECT_EQ(app::seconds_per_question(1e30), 0);
  EXPECT_EQ(app::minimum_right(60, 10), 6);
  EXPECT_EQ(app::minimum_right(50, 5), 3);    // 2.5
  EXPECT_EQ(app::minimum_right(29, 50), 15);  // 14.5, below the half in binary floating point
  EXPECT_EQ(app::minimum_right(35, 90), 32);  // 31.5
  EXPECT_EQ(app::minimum_right(0, 7), 0);
  EXPECT_EQ(cp866_to_utf8(app::time_text(0)), "/без ограничения времени./");
  EXPECT_EQ(cp866_to_utf8(app::time_text(90)), "/за 1.5 минуты./");
  EXPECT_EQ(cp866_to_utf8(app::time_text(600)), "/за 10.0 минуты./");
}

}  // namespace
