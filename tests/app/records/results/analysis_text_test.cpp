// The item analysis as text: the widest question keeps the printout within the page's 80
// characters and the variants' counts break between variants.
#include "app/records/results/analysis_text.h"

#include <gtest/gtest.h>

#include "platform/cp866.h"

namespace {

app::QuestionFigures widest_question() {
  app::QuestionFigures q;
  q.question = 500;
  q.variants = app::kMaxVariants;
  q.asked = q.right = 1000;
  q.facility = 1;
  q.discrimination = -1;
  q.too_easy = q.separates_wrongly = q.distractor_wins = true;
  for (int v = 1; v <= q.variants; ++v) {
    q.marked[static_cast<std::size_t>(v)] = 1000;
    q.correct[static_cast<std::size_t>(v)] = v % 2 == 0;
  }
  return q;
}

TEST(AnalysisText, TheWidestQuestionFitsThePage) {
  const app::QuestionFigures q = widest_question();
  const std::vector<std::string> lines = app::variant_count_lines(q, 40);
  ASSERT_GT(lines.size(), 1u);
  std::string joined;
  for (const std::string& l : lines) {
    EXPECT_LE(l.size(), 40u) << platform::cp866_to_utf8(l);
    EXPECT_FALSE(l.starts_with(" ") || l.ends_with(" ")) << platform::cp866_to_utf8(l);
    joined += (joined.empty() ? "" : "  ") + l;
  }
  EXPECT_EQ(joined, app::variant_counts(q));
  EXPECT_TRUE(joined.starts_with(platform::utf8_to_cp866("а 1000  б[1000]  в 1000")));

  app::TopicAnalysis a;
  a.topic = std::string(40, 'T');
  a.subject = std::string(40, 'S');
  a.figures.tests = a.figures.with_result = 1000;
  a.figures.histogram[9] = 1000;
  a.figures.questions = {q};
  for (const std::string& l : app::analysis_printout(a)) EXPECT_LE(l.size(), 80u) << platform::cp866_to_utf8(l);
  EXPECT_EQ(app::analysis_marks(q), platform::utf8_to_cp866("ЛРВ"));
}

TEST(AnalysisText, DecimalCommaAndShareBar) {
  EXPECT_EQ(app::decimal_comma(0.125, 2), "0,13");
  EXPECT_EQ(app::decimal_comma(-0.001, 2), "0,00");
  EXPECT_EQ(app::decimal_comma(-0.28, 2), "-0,28");
  app::QuestionFigures q;
  q.asked = 3;
  q.right = 1;
  q.incomplete = 1;
  q.wrong = 1;
  const std::string bar = app::share_bar(q);
  ASSERT_EQ(bar.size(), static_cast<std::size_t>(app::kShareBarWidth));
  EXPECT_EQ(bar, std::string(7, app::kRightBlock) + std::string(6, app::kIncompleteBlock) +
                     std::string(7, app::kWrongBlock));
  EXPECT_EQ(app::share_bar(app::QuestionFigures{}), std::string(app::kShareBarWidth, ' '));
}

}  // namespace
