// The grades of a student from his results, credit scores and the subject's weights: every
// rule of the exam, credit and final parts, one row per case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/records/results/result_rules.h"
#include "platform/cp866.h"

namespace {

using app::CreditRule;
using app::StudentResults;
using app::TopicScore;

// A scale from (text, minimum) pairs in ascending order of minimum.
app::GradeLookup scale(const std::vector<std::pair<std::string, int>>& grades) {
  app::GradeLookup g;
  for (std::size_t i = 0; i < grades.size(); ++i) {
    g.text[i + 1] = platform::utf8_to_cp866(grades[i].first);
    g.minimum[i + 1] = static_cast<std::uint8_t>(grades[i].second);
    for (int p = grades[i].second; p <= 255; ++p) g.grade_of[p] = static_cast<std::uint8_t>(i + 1);
    g.count = static_cast<int>(i + 1);
  }
  return g;
}
const app::GradeLookup kStandard = scale({{"Уд", 51}, {"Хор", 67}, {"Отл", 81}});
const app::GradeLookup kWithPlus = scale({{"Уд", 51}, {"+", 90}});
const app::GradeLookup kFromZero = scale({{"Неуд", 0}, {"Уд", 51}, {"Хор", 67}, {"Отл", 81}});

constexpr std::uint16_t kToday = 0x5000;
constexpr std::uint16_t kDay = 0x4F00;  // the day of an earlier test

// A row names what differs from a subject without credits, both parts weighing 1, on the
// standard scale, and from a student with no grade at all.
struct Case {
  const char* what;
  std::vector<TopicScore> topics;
  std::vector<CreditRule> credits;
  std::vector<int> scores;
  int exam_weight = 1, credit_weight = 1;
  // Expected: passed; exam, credit and final percent and text (UTF-8).
  int passed;
  int exam = 0;
  const char* exam_text = "";
  int credit = 0;
  const char* credit_text = "-";
  int final_percent = 0;
  const char* final_text = "";
  const app::GradeLookup* grades = &kStandard;
};

const CreditRule kCredit100{true, 100, 1};

const Case kCases[] = {
    {.what = "three topics, results on two", .topics = {{1, 80}, {1, 90}, {1, 0}}, .passed = 2},
    {.what = "weights 1 and 3, results 50 and 90",
     .topics = {{1, 50}, {3, 90}},
     .passed = 2,
     .exam = 80,
     .exam_text = "Хор",
     .final_percent = 80,
     .final_text = "Хор"},
    {.what = "50.5 rounds half away from zero",
     .topics = {{1, 50}, {1, 51}},
     .passed = 2,
     .exam = 51,
     .exam_text = "Уд",
     .final_percent = 51,
     .final_text = "Уд"},
    {.what = "a practice topic (weight 0) not taken holds no grade back",
     .topics = {{1, 90}, {0, 0}},
     .passed = 1,
     .exam = 90,
     .exam_text = "Отл",
     .final_percent = 90,
     .final_text = "Отл"},
    {.what = "a practice topic taken at 0 % is counted as taken and moves nothing",
     .topics = {{1, 90}, {0, 0, kDay}},
     .passed = 2,
     .exam = 90,
     .exam_text = "Отл",
     .final_percent = 90,
     .final_text = "Отл"},
    {.what = "a test of 0 % is taken: the exam is graded on 0, 50 and 80",
     .topics = {{1, 0, kDay}, {1, 50, kDay}, {1, 80, kDay}},
     .passed = 3,
     .exam = 43,
     .exam_text = "Неуд",
     .final_percent = 43,
     .final_text = "Неуд",
     .grades = &kFromZero},
    {.what = "0 % on every topic: graded from 0 % on a scale that starts there",
     .topics = {{2, 0, kDay}, {1, 0, kDay}},
     .credits = {kCredit100},
     .scores = {100},
     .passed = 2,
     .exam_text = "Неуд",
     .credit = 100,
     .credit_text = "Отл",
     .final_percent = 50,
     .final_text = "Неуд",
     .grades = &kFromZero},
    {.what = "an annulled topic (no result, no date) is not taken",
     .topics = {{1, 0}, {1, 50, kDay}, {1, 80, kDay}},
     .passed = 2,
     .grades = &kFromZero},
    {.what = "a practice topic not taken beside a counting one not taken: ungraded",
     .topics = {{1, 70, kDay}, {0, 0}, {2, 0}},
     .passed = 1},
    {.what = "a weight-0 topic with a result does not move the percentage",
     .topics = {{1, 90}, {0, 10}},
     .passed = 2,
     .exam = 90,
     .exam_text = "Отл",
     .final_percent = 90,
     .final_text = "Отл"},
    {.what = "no topics: no exam", .topics = {}, .passed = 0},
    {.what = "only weight-0 topics: no exam", .topics = {{0, 90}}, .passed = 1},
    {.what = "only weight-0 topics, none taken: no exam", .topics = {{0, 0}, {0, 0}}, .passed = 0},
    {.what = "no credits: final is the exam",
     .topics = {{1, 70}},
     .passed = 1,
     .exam = 70,
     .exam_text = "Хор",
     .final_percent = 70,
     .final_text = "Хор"},
    {.what = "credits of weight 0, all scored: passed",
     .topics = {{1, 70}},
     .credits = {{true, 10, 0}, {true, 20, 0}},
     .scores = {3, 4},
     .passed = 1,
     .exam = 70,
     .exam_text = "Хор",
     .credit = 100,
     .credit_text = "+",
     .final_percent = 70,
     .final_text = "Хор"},
    {.what = "a credit without a score: no credit grade, no final",
     .topics = {{1, 70}},
     .credits = {{true, 10, 1}, {true, 10, 1}},
     .scores = {5, 0},
     .passed = 1,
     .exam = 70,
     .exam_text = "Хор",
     .credit_text = ""},
    {.what = "scores averaged by weight, one above its maximum counting as 100 %",
     .topics = {{1, 90}},
     .credits = {{true, 10, 1}, {true, 10, 1}},
     .scores = {15, 5},
     .passed = 1,
     .exam = 90,
     .exam_text = "Отл",
     .credit = 75,
     .credit_text = "Хор",
     .final_percent = 82,
     .final_text = "Отл"},
    {.what = "exam 90, credit 71: final (71 + 90) div 2",
     .topics = {{1, 90}},
     .credits = {kCredit100},
     .scores = {71},
     .passed = 1,
     .exam = 90,
     .exam_text = "Отл",
     .credit = 71,
     .credit_text = "Хор",
     .final_percent = 80,
     .final_text = "Хор"},
    {.what = "part weights 1 and 3",
     .topics = {{1, 60}},
     .credits = {kCredit100},
     .scores = {100},
     .credit_weight = 3,
     .passed = 1,
     .exam = 60,
     .exam_text = "Уд",
     .credit = 100,
     .credit_text = "Отл",
     .final_percent = 90,
     .final_text = "Отл"},
    {.what = "credit weight 0: the credits only pass",
     .topics = {{1, 60}},
     .credits = {kCredit100},
     .scores = {40},
     .credit_weight = 0,
     .passed = 1,
     .exam = 60,
     .exam_text = "Уд",
     .credit = 100,
     .credit_text = "+",
     .final_percent = 60,
     .final_text = "Уд"},
    {.what = "an unnamed credit slot is not a credit",
     .topics = {{1, 60}},
     .credits = {{false, 10, 1}},
     .scores = {0},
     .passed = 1,
     .exam = 60,
     .exam_text = "Уд",
     .final_percent = 60,
     .final_text = "Уд"},
    {.what = "exam '+' gives final '+' at 100",
     .topics = {{1, 95}},
     .credits = {kCredit100},
     .scores = {60},
     .passed = 1,
     .exam = 95,
     .exam_text = "+",
     .credit = 60,
     .credit_text = "Уд",
     .final_percent = 100,
     .final_text = "+",
     .grades = &kWithPlus},
    {.what = "exam below every grade: no final",
     .topics = {{1, 40}},
     .credits = {kCredit100},
     .scores = {90},
     .passed = 1,
     .exam = 40,
     .credit = 90,
     .credit_text = "Отл"},
};

class ComputeResults : public ::testing::TestWithParam<Case> {};

TEST_P(ComputeResults, Grades) {
  const Case& c = GetParam();
  SCOPED_TRACE(c.what);
  app::SubjectRules rules;
  rules.topics = c.topics;
  for (std::size_t j = 0; j < c.credits.size(); ++j) rules.credits[j] = c.credits[j];
  rules.exam_weight = static_cast<std::uint8_t>(c.exam_weight);
  rules.credit_weight = static_cast<std::uint8_t>(c.credit_weight);
  std::array<std::uint8_t, app::kCreditSlots> scores{};
  for (std::size_t j = 0; j < c.scores.size(); ++j) scores[j] = static_cast<std::uint8_t>(c.scores[j]);
  StudentResults r;
  app::compute_results(rules, scores, *c.grades, kToday, r);
  EXPECT_EQ(r.passed, c.passed);
  EXPECT_EQ(r.exam_percent, c.exam);
  EXPECT_EQ(platform::cp866_to_utf8(r.exam_text), c.exam_text);
  EXPECT_EQ(r.credit_percent, c.credit);
  EXPECT_EQ(platform::cp866_to_utf8(r.credit_text), c.credit_text);
  EXPECT_EQ(r.final_percent, c.final_percent);
  EXPECT_EQ(platform::cp866_to_utf8(r.final_text), c.final_text);
  EXPECT_EQ(r.final_date, *c.final_text ? kToday : 0);
  // Computed again on what it stored: nothing changes.
  StudentResults again = r;
  EXPECT_FALSE(app::compute_results(rules, scores, *c.grades, kToday + 1, again));
  EXPECT_EQ(again, r);
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

INSTANTIATE_TEST_SUITE_P(Cases, ComputeResults, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) {
                           return "case" + std::to_string(i.index);
                         });

// The final date records the day the final text last changed to a grade.
TEST(ComputeResultsDate, FollowsChangesOfTheFinalText) {
  std::vector<TopicScore> topics = {{1, 70}};
  app::SubjectRules rules;
  rules.topics = topics;
  const std::array<std::uint8_t, app::kCreditSlots> scores{};
  StudentResults r;
  EXPECT_TRUE(app::compute_results(rules, scores, kStandard, 100, r));
  EXPECT_EQ(r.final_date, 100);
  topics[0].result = 72;  // another percent, the same grade: the date stays
  EXPECT_TRUE(app::compute_results(rules, scores, kStandard, 200, r));
  EXPECT_EQ(r.final_percent, 72);
  EXPECT_EQ(r.final_date, 100);
  topics[0].result = 90;  // another grade
  EXPECT_TRUE(app::compute_results(rules, scores, kStandard, 300, r));
  EXPECT_EQ(r.final_date, 300);
  topics[0].result = 0;  // no grade any more
  EXPECT_TRUE(app::compute_results(rules, scores, kStandard, 400, r));
  EXPECT_EQ(r.final_date, 0);
  EXPECT_EQ(r.passed, 0);
}

// Only a change of the passed count is a change too.
TEST(ComputeResultsDate, PassedCountAloneIsAChange) {
  const std::vector<TopicScore> topics = {{1, 70}, {1, 0}};
  app::SubjectRules rules;
  rules.topics = topics;
  StudentResults r;
  app::compute_results(rules, {}, kStandard, 1, r);
  r.passed = 0;
  EXPECT_TRUE(app::compute_results(rules, {}, kStandard, 1, r));
  EXPECT_EQ(r.passed, 1);
}

}  // namespace
