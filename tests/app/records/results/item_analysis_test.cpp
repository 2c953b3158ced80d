// The item analysis of a topic on a small class whose figures are worked out by hand.
#include "app/records/results/item_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/testing/variant_plan.h"
#include "platform/cp866.h"
#include "tests/harness/harness.h"

namespace {

using platform::utf8_to_cp866;

// Four questions: a choice of 3 (2 correct), a choice of 3 (1 and 3 correct), a choice of 4
// (4 correct), a typed one.
app::TopicShape four_questions() {
  app::TopicShape f;
  f.range = 4;
  f.questions = {{true, 3, {false, false, true, false}},
                 {true, 3, {false, true, false, true}},
                 {true, 4, {false, false, false, false, true}},
                 {true, 1, {false, true}}};
  return f;
}

struct Answer {
  const char* mark;
  const char* text;
};

// A test of variant 0 (the variants in file order) answering questions 1..4 so; its lines in
// the order the draw asks them.
app::ProtocolRecord test_of(const std::array<Answer, 4>& answers, int result, bool in_draw_order = true) {
  support::RandomGenerator g;
  std::vector<std::uint16_t> order = app::variant_order(0, 4, 4, g);
  if (!in_draw_order) std::rotate(order.begin(), order.begin() + 1, order.end());
  app::ProtocolRecord p;
  p.n = 4;
  p.result = result;
  for (int k = 1; k <= 4; ++k) {
    const int q = order[static_cast<std::size_t>(k - 1)];
    const Answer& a = answers[static_cast<std::size_t>(q - 1)];
    p.questions.push_back({k, q, *app::parse_outcome_mark(a.mark), utf8_to_cp866(a.text)});
  }
  return p;
}

class ItemAnalysis : public harness::HarnessTest {};  // the replay's NRS takes the memory budget

TEST_F(ItemAnalysis, FiguresOfASmallClassWorkedOutByHand) {
  const app::TopicShape file = four_questions();
  // Points by question: S1 1 1 0 1 (3), S2 1 .5 0 0 (1.5), S3 1 1 1 1 (4), S4 1 1 0 1 (3),
  // S5 1 0 1 0 (2); the sixth is a test of another version of the file.
  const std::vector<app::ProtocolRecord> tests = {
      test_of({{{"+", "2"}, {"+", "1,3"}, {"-", "1"}, {"+", "ЛЕНА"}}}, 75),
      test_of({{{"+", "2"}, {"1/2", "1"}, {"-", "1"}, {"-", "ОБЬ"}}}, 38),
      test_of({{{"+", "2"}, {"+", "1,3"}, {"+", "4"}, {"+", "ЛЕНА"}}}, 100),
      test_of({{{"+", "2"}, {"+", "1,3"}, {"-", "1"}, {"+", "ЛЕНА"}}}, 75),
      test_of({{{"+", "2"}, {"-", "2"}, {"+", "4"}, {"-", ""}}}, 50),
      test_of({{{"-", "1"}, {"-", "1"}, {"-", "1"}, {"-", "1"}}}, 20, false),
  };
  std::vector<app::AnalysedProtocol> analysed;
  for (const app::ProtocolRecord& p : tests) analysed.push_back({p, app::replay_answers(p, file)});
  const app::TopicFigures t = app::analyse_items(analysed, file);

  EXPECT_EQ(t.tests, 6);
  EXPECT_EQ(t.with_result, 6);
  EXPECT_NEAR(t.mean, 358.0 / 6, 1e-9);
  EXPECT_DOUBLE_EQ(t.median, 62.5);  // (50 + 75) / 2
  EXPECT_EQ(t.histogram, (std::array<int, 10>{0, 0, 1, 1, 0, 1, 0, 2, 0, 1}));
  EXPECT_EQ(t.replayed_whole, 5);
  EXPECT_EQ(t.not_replayed, 1);
  // Item variances .0 .16 .24 .24 (k v = .64), test points 3 1.5 4 3 2 (variance .76):
  // 4/3 * (1 - .64 / .76).
  ASSERT_TRUE(t.reliability);
  EXPECT_NEAR(*t.reliability, 4.0 / 3 * (1 - 0.64 / 0.76), 1e-9);

  ASSERT_EQ(t.questions.size(), 4u);
  struct Want {
    int asked, right, incomplete, wrong;
    double facility;
    std::optional<double> discrimination;
    std::array<int, 5> marked;
    bool easy, hard, wrongly, distractor;
  };
  const Want want[] = {
      // All right: no spread to correlate.
      {5, 5, 0, 0, 1.0, std::nullopt, {0, 0, 5, 0, 0}, true, false, false, false},
      // x 1 .5 1 1 0 with the rest 2 1 3 2 2: Sxy .5, Sxx .8, Syy 2.
      {5, 3, 1, 1, 0.7, 0.5 / std::sqrt(0.8 * 2), {0, 4, 1, 3, 0}, false, false, false, false},
      // x 0 0 1 0 1 with the rest 3 1.5 3 3 1: Sxy -.6, Sxx 1.2, Syy 3.8; the wrong first
      // variant drew 3, the right fourth 2.
      {5, 2, 0, 3, 0.4, -0.6 / std::sqrt(1.2 * 3.8), {0, 3, 0, 0, 2}, false, false, true, true},
      // x 1 0 1 1 0 with the rest 2 1.5 3 2 2: Sxy .7, Sxx 1.2, Syy 1.2.
      {5, 3, 0, 2, 0.6, 0.7 / 1.2, {0, 0, 0, 0, 0}, false, false, false, false},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    const app::QuestionFigures& q = t.questions[i];
    const Want& w = want[i];
    EXPECT_EQ(q.question, static_cast<int>(i) + 1);
    EXPECT_EQ(q.asked, w.asked);
    EXPECT_EQ(q.right, w.right);
    EXPECT_EQ(q.incomplete, w.incomplete);
    EXPECT_EQ(q.wrong, w.wrong);
    EXPECT_NEAR(q.facility, w.facility, 1e-9);
    ASSERT_EQ(q.discrimination.has_value(), w.discrimination.has_value());
    if (w.discrimination) {
      EXPECT_NEAR(*q.discrimination, *w.discrimination, 1e-9);
    }
    for (int v = 0; v < 5; ++v) EXPECT_EQ(q.marked[static_cast<std::size_t>(v)], w.marked[static_cast<std::size_t>(v)]) << v;
    EXPECT_EQ(q.too_easy, w.easy);
    EXPECT_EQ(q.too_hard, w.hard);
    EXPECT_EQ(q.separates_wrongly, w.wrongly);
    EXPECT_EQ(q.distractor_wins, w.distractor);
  }
}

TEST_F(ItemAnalysis, ATestCutShortStaysOutOfTheReliability) {
  const app::TopicShape file = four_questions();
  std::vector<app::ProtocolRecord> tests = {
      test_of({{{"+", "2"}, {"+", "1,3"}, {"-", "1"}, {"+", "ЛЕНА"}}}, 75),
      test_of({{{"+", "2"}, {"1/2", "1"}, {"-", "1"}, {"-", "ОБЬ"}}}, 38),
      test_of({{{"+", "2"}, {"+", "1,3"}, {"+", "4"}, {"+", "ЛЕНА"}}}, 100),
      test_of({{{"+", "2"}, {"+", "1,3"}, {"-", "1"}, {"+", "ЛЕНА"}}}, 75),
      test_of({{{"+", "2"}, {"-", "2"}, {"+", "4"}, {"-", ""}}}, 50),
      // The time ran out after the first question: one line of four, the rest not credited.
      test_of({{{"+", "2"}, {"+", "1,3"}, {"+", "4"}, {"+", "ЛЕНА"}}}, 25),
  };
  tests.back().questions.resize(1);
  std::vector<app::AnalysedProtocol> analysed;
  for (const app::ProtocolRecord& p : tests) analysed.push_back({p, app::replay_answers(p, file)});
  const app::TopicFigures t = app::analyse_items(analysed, file);

  EXPECT_EQ(t.tests, 6);
  EXPECT_EQ(t.replayed_whole, 6);
  // Its one answer counts for its question; the reliability is the five whole tests' above.
  EXPECT_EQ(t.questions[static_cast<std::size_t>(tests.back().questions[0].question - 1)].asked, 6);
  ASSERT_TRUE(t.reliability);
  EXPECT_NEAR(*t.reliability, 4.0 / 3 * (1 - 0.64 / 0.76), 1e-9);
}

TEST_F(ItemAnalysis, NoProtocolsAndQuestionsNeverAskedGiveNoFigures) {
  const app::TopicFigures none = app::analyse_items({}, four_questions());
  EXPECT_EQ(none.tests, 0);
  EXPECT_FALSE(none.reliability);
  ASSERT_EQ(none.questions.size(), 4u);
  EXPECT_EQ(none.questions[0].asked, 0);
  EXPECT_FALSE(none.questions[0].worth_a_look());

  // One test alone: its results, no correlation, no reliability.
  const app::ProtocolRecord p = test_of({{{"-", "1"}, {"-", "2"}, {"-", "1"}, {"-", ""}}}, 0);
  const std::vector<app::AnalysedProtocol> one{{p, app::replay_answers(p, four_questions())}};
  const app::TopicFigures t = app::analyse_items(one, four_questions());
  EXPECT_EQ(t.tests, 1);
  EXPECT_FALSE(t.reliability);
  EXPECT_TRUE(t.questions[0].too_hard);
  EXPECT_FALSE(t.questions[0].discrimination);
  EXPECT_EQ(app::histogram_bin(100), 9);
  EXPECT_EQ(app::histogram_bin(99), 9);
  EXPECT_EQ(app::histogram_bin(9), 0);
}

}  // namespace
