// Which questions a test asks, the variant, the keys that answer, the test clock and the
// protocol's lines: the pure parts of taking a test.
#include "app/testing/variant_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/testing/answer_keys.h"
#include "app/testing/protocol.h"
#include "app/testing/time_limit.h"
#include "platform/cp866.h"
#include "tests/harness/harness.h"

namespace {

using platform::utf8_to_cp866;
using Order = std::vector<std::uint16_t>;

class TestPlan : public harness::HarnessTest {};  // NRS takes its bitmap from the memory budget

TEST_F(TestPlan, OneVariantGivesTheSameQuestionsAndContinuesTheSequence) {
  support::RandomGenerator a(1), b(999);
  const Order first = app::variant_order(5, 10, 20, a);
  const Order again = app::variant_order(5, 10, 20, b);
  EXPECT_EQ(first, again);
  EXPECT_EQ(a.next(), b.next());  // the shuffles that follow draw the same
  EXPECT_EQ(std::set<std::uint16_t>(first.begin(), first.end()).size(), 10u);
  EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](std::uint16_t q) { return q >= 1 && q <= 20; }));
  support::RandomGenerator c(1);
  EXPECT_NE(app::variant_order(6, 10, 20, c), first);
}

TEST_F(TestPlan, VariantIsTheLowByteOfADrawFrom1To999) {
  support::RandomGenerator g(7), same(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(app::draw_variant(g), same.draw(999) & 0xFF);
}

TEST_F(TestPlan, TrialRuns) {
  support::RandomGenerator g(3);
  struct Case {
    int first, questions, variant, range;
    int want_first, want_last, want_variant;
  };
  const Case cases[] = {
      {3, 5, 5, 10, 3, 7, 0},   // from question 3: the variant is reset, 3..7 in order
      {1, 4, 0, 10, 1, 4, 0},   // variant 0: in order
      {8, 5, 0, 10, 8, 10, 0},  // past the end: cut at the topic's last
      {0, 2, 0, 10, 1, 2, 0},   // first below 1
      {20, 2, 0, 10, 10, 10, 0}, {1, 0, 0, 10, 1, 0, 0},  // no questions asked
  };
  for (const Case& c : cases) {
    const app::TrialPlan p =
        app::trial_plan(c.first, c.questions, static_cast<std::uint8_t>(c.variant), c.range, g);
    SCOPED_TRACE(testing::Message() << c.first << " " << c.questions << " " << c.variant);
    EXPECT_EQ(p.first, c.want_first);
    EXPECT_EQ(p.last, c.want_last);
    EXPECT_EQ(p.variant, c.want_variant);
    Order in_order;
    for (int q = c.want_first; q <= c.want_last; ++q) in_order.push_back(static_cast<std::uint16_t>(q));
    EXPECT_EQ(p.order, in_order);
    EXPECT_EQ(p.n, static_cast<int>(in_order.size()));
  }
  const app::TrialPlan drawn = app::trial_plan(1, 4, 5, 10, g);
  support::RandomGenerator other(0);
  EXPECT_EQ(drawn.variant, 5);
  EXPECT_EQ(drawn.order, app::variant_order(5, 4, 10, other));
}

TEST(AnswerKeys, LettersInBothCasesAndTheLatinKeysAtTheirPlaces) {
  struct Case {
    const char* key;
    int variant;
  };
  const Case cases[] = {{"а", 1}, {"А", 1}, {"F", 1},  {"f", 1},  {"б", 2},  {",", 2},  {"в", 3},  {"d", 3},
                        {"и", 9}, {"B", 9}, {"к", 10}, {"r", 10}, {"о", 14}, {"j", 14}, {"п", 15}, {"G", 15},
                        {";", 7}, {":", 7}, {"<", 2},  {"й", 0},  {"q", 0},  {"h", 0},  {" ", 0},  {"1", 0}};
  for (const Case& c : cases) EXPECT_EQ(app::variant_of_key(utf8_to_cp866(c.key)[0]), c.variant) << c.key;
}

TEST(AnswerKeys, ExitKeysOfAQuestionHoldEveryKeyOfItsVariants) {
  ui::KeySet keys;
  app::add_variant_keys(keys, 8);
  for (const char* k : {"а", "А", "з", "З", "f", "F", ",", "p", "P", "U", "u", "t"})
    EXPECT_TRUE(keys.contains(static_cast<std::uint8_t>(utf8_to_cp866(k)[0]))) << k;
  for (const char* k : {"и", "b", " ", "1"})
    EXPECT_FALSE(keys.contains(static_cast<std::uint8_t>(utf8_to_cp866(k)[0]))) << k;
}

TEST(TestClock, SecondsOfTheDayAndMidnight) {
  EXPECT_EQ(app::clock_second({2026, 1, 1, 4, 10, 0, 0, 49}), 36'000u);
  EXPECT_EQ(app::clock_second({2026, 1, 1, 4, 10, 0, 0, 50}), 36'001u);
  EXPECT_EQ(app::clock_second({2026, 1, 1, 4, 23, 59, 59, 99}), 86'400u);
  EXPECT_EQ(app::since_start_scale(86'000, 86'100), 86'100u);
  EXPECT_EQ(app::since_start_scale(86'000, 100), 86'500u);
}

TEST(TestClock, RunsOutAcrossMidnightAndReportsOnce) {
  harness::Harness h({.memory_bytes = std::nullopt, .start = {2026, 12, 22, 2, 23, 59, 0, 0}});
  app::TestClock clock;
  app::TestClockScope scope(clock);
  EXPECT_FALSE(app::TEST_TIME_OVER());
  EXPECT_EQ(app::TEST_TIME_LEFT(), 0u);
  app::START_TEST_CLOCK(120);
  h.clock().advance_ms(90'000);  // 00:00:30 the next day
  EXPECT_FALSE(app::TEST_TIME_OVER());
  EXPECT_EQ(app::TEST_TIME_LEFT(), 30u);
  h.clock().advance_ms(30'000);
  EXPECT_TRUE(app::TEST_TIME_OVER());
  EXPECT_FALSE(app::TEST_TIME_OVER());  // stopped when reported
  EXPECT_EQ(app::TEST_TIME_LEFT(), 0u);
  app::START_TEST_CLOCK(60);
  app::START_TEST_CLOCK(0);
  h.clock().advance_ms(120'000);
  EXPECT_FALSE(app::TEST_TIME_OVER());
}

TEST(Protocol, FileNameAndLines) {
  EXPECT_EQ(app::protocol_file_name("/d/", 7, 3), "/d/0007-03.PRT");
  EXPECT_EQ(app::protocol_file_name("/d/", 12345, 123), "/d/12345-123.PRT");
  EXPECT_EQ(app::protocol_question_line(1, 17, "+", "2"), "1   17   +      2");
  EXPECT_EQ(app::protocol_question_line(12, 345, "1/2", "1,3"), "12  345  1/2    1,3");
  EXPECT_EQ(app::protocol_question_line(12345, 1234567, "12/14", "X"), "12345123456712/14X");  // never cut
  const bool marks[] = {true, false, true, true};
  EXPECT_EQ(app::marked_variants_text(marks), "1,3,4");
  EXPECT_EQ(platform::cp866_to_utf8(app::protocol_variant_line(5, 10, utf8_to_cp866("/за 15.0 минуты./"))),
            "Вар-т 5; 10 вопр /за 15.0 минуты./");
}

}  // namespace
