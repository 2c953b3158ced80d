// The answers of protocols mapped back to the file's variants: protocols written by whole
// tests at drawn variants, and protocols of another version of the file.
#include "app/records/results/answer_replay.h"

#include <gtest/gtest.h>

#include <array>

#include "app/records/results/protocol_reading.h"
#include "app/records/results/question_shapes.h"
#include "app/testing/scoring.h"
#include "app/testing/topic_record.h"
#include "tests/app/testing/exam_fixture.h"

namespace {

using Script = harness::ScriptedConsole;
using take_test::cp;

// Judging does not depend on the order of the variants: the marks mapped to the file's
// variants, judged against the file's correct flags, give the protocol's outcome again.
app::Outcome judged_in_file_order(const std::vector<int>& marked, const app::QuestionShape& shape) {
  std::array<bool, app::kMaxVariants> marks{}, correct{};
  for (const int v : marked) marks[static_cast<std::size_t>(v - 1)] = true;
  for (int v = 1; v <= shape.variants; ++v)
    correct[static_cast<std::size_t>(v - 1)] = shape.correct[static_cast<std::size_t>(v)];
  const auto n = static_cast<std::size_t>(shape.variants);
  return app::judge_choice(std::span<const bool>(marks.data(), n), std::span<const bool>(correct.data(), n));
}

class ReplayOfTests : public take_test::TakeTestBase {
 protected:
  // Moves the clock on to a student's test of a variant other than 0; the order of its
  // questions.
  std::vector<std::uint16_t> clock_at_shuffled_variant(int n, int range) {
    for (;;) {
      support::RandomGenerator g;
      g.seed_from_clock(h.clock());
      const std::uint8_t v = app::draw_variant(g);
      if (v != 0) return app::variant_order(v, n, range, g);
      h.clock().advance_ms(10);
    }
  }
};

// replay.que: the student marks the first variant shown of every choice, so what he marked in
// the file is known only through the replayed shuffle.
TEST_F(ReplayOfTests, MarksOfShuffledTestsMapToTheFilesVariants) {
  const int topic = add_topic({"Вразброс", "replay", 4, 1, 0});
  set_student();
  const app::TopicShape shape = app::topic_shape(app::TopicRecord(d_.QLS, d_.qls_vars), 4);
  ASSERT_EQ(shape.range, 4);
  ASSERT_FALSE(shape.questions[1].readable);
  int shuffled = 0;
  for (int student = 1; student <= 4; ++student) {
    SCOPED_TRACE(student);
    h.clock().advance_ms(1000);
    const std::vector<std::uint16_t> order = clock_at_shuffled_variant(4, 4);
    Script& s = h.script();
    s.expect("Будете сдавать тест ?").press("Enter");
    for (const std::uint16_t q : order) {
      if (q == 2) s.expect("не указан верный ответ в вопросе #2").press("Enter");
      if (q == 1) s.type("а").press("Enter");
      if (q == 3) s.type("а").press("Enter").press("Enter");
      if (q == 4) s.type("Лена").press("Enter").press("Enter");
    }
    s.expect("Конец опроса.").press("Enter");
    take(student, topic);

    const std::optional<app::ProtocolRecord> p =
        app::read_protocol_file(cp(protocol(student).string()));
    ASSERT_TRUE(p);
    ASSERT_EQ(p->questions.size(), 3u);  // question 2 is passed over
    const app::AnswerReplay r = app::replay_answers(*p, shape);
    EXPECT_EQ(r.fit, app::ReplayFit::whole);
    ASSERT_EQ(r.mapped, 3);
    for (std::size_t i = 0; i < 3; ++i) {
      const app::ProtocolQuestion& line = p->questions[i];
      const app::QuestionShape& q = shape.questions[static_cast<std::size_t>(line.question - 1)];
      const std::vector<std::uint16_t>& to_file = r.questions[i].file_variant;
      ASSERT_EQ(static_cast<int>(to_file.size()), q.variants);
      if (q.variants < 2) continue;
      const std::vector<int> marked = app::marked_file_variants(line, r.questions[i]);
      ASSERT_EQ(marked, std::vector<int>{to_file[0]});
      EXPECT_EQ(judged_in_file_order(marked, q), line.outcome) << "question " << line.question;
      if (to_file[0] != 1) ++shuffled;
    }
  }
  EXPECT_GT(shuffled, 0);  // the first variant shown was not always the file's first
}

// A protocol of variant 5 of three questions of ten, each answered "1".
app::ProtocolRecord drawn_protocol(const app::TopicShape& file) {
  support::RandomGenerator g;
  const std::vector<std::uint16_t> order = app::variant_order(5, 3, file.range, g);
  app::ProtocolRecord p;
  p.variant = 5;
  p.n = 3;
  for (int k = 1; k <= 3; ++k)
    p.questions.push_back({k, order[static_cast<std::size_t>(k - 1)], {app::Verdict::wrong, 0, 0}, "1"});
  return p;
}

app::TopicShape ten_of_three() {
  app::TopicShape file;
  file.range = 10;
  file.questions.assign(10, app::QuestionShape{true, 3, {false, false, true}});
  return file;
}

class ReplayOfAnotherFile : public harness::HarnessTest {};  // NRS takes its bitmap from the budget

TEST_F(ReplayOfAnotherFile, MapsOnlyAsFarAsTheFileAgrees) {
  const app::TopicShape now = ten_of_three();
  const app::ProtocolRecord p = drawn_protocol(now);
  const int second = p.questions[1].question;
  EXPECT_EQ(app::replay_answers(p, now).fit, app::ReplayFit::whole);

  struct Case {
    const char* what;
    std::function<void(app::TopicShape&, app::ProtocolRecord&)> change;
    int mapped;
    app::ReplayFit fit;
  };
  const Case cases[] = {
      {"the second question now has an error", [&](auto& f, auto&) { f.questions[second - 1].readable = false; }, 1,
       app::ReplayFit::partial},
      {"the second question had three variants, now two",
       [&](auto& f, auto& q) {
         f.questions[second - 1].variants = 2;
         q.questions[1].answer = "3";
       },
       1, app::ReplayFit::partial},
      {"the second line is another question's", [&](auto&, auto& q) { q.questions[1].question = second % 10 + 1; }, 1,
       app::ReplayFit::partial},
      {"a line repeated", [&](auto&, auto& q) { q.questions.insert(q.questions.begin() + 1, q.questions[0]); }, 1,
       app::ReplayFit::partial},
      {"the file has fewer questions than the test asked", [&](auto& f, auto&) {
         f.range = 2;
         f.questions.resize(2);
       }, 0, app::ReplayFit::none},
      {"a range beyond the questions known", [&](auto& f, auto&) { f.questions.resize(5); }, 0, app::ReplayFit::none},
      {"no questions at all", [&](auto& f, auto&) { f = {}; }, 0, app::ReplayFit::none},
      {"a count of 0", [&](auto&, auto& q) { q.n = 0; }, 0, app::ReplayFit::none},
  };
  for (const Case& c : cases) {
    app::TopicShape file = now;
    app::ProtocolRecord q = p;
    c.change(file, q);
    const app::AnswerReplay r = app::replay_answers(q, file);
    EXPECT_EQ(r.mapped, c.mapped) << c.what;
    EXPECT_EQ(r.fit, c.fit) << c.what;
    ASSERT_EQ(r.questions.size(), q.questions.size()) << c.what;
    for (std::size_t i = 0; i < r.questions.size(); ++i)
      EXPECT_EQ(r.questions[i].mapped(), static_cast<int>(i) < c.mapped) << c.what;
  }

  // Questions added to the file since: its range draws other questions, seen at the first
  // place where the draws part.
  app::TopicShape grown = now;
  grown.range = 12;
  grown.questions.resize(12, grown.questions[0]);
  support::RandomGenerator g;
  const std::vector<std::uint16_t> order = app::variant_order(5, 3, 12, g);
  int same = 0;
  while (same < 3 && order[static_cast<std::size_t>(same)] == p.questions[static_cast<std::size_t>(same)].question)
    ++same;
  ASSERT_LT(same, 3);
  EXPECT_EQ(app::replay_answers(p, grown).mapped, same);
}

TEST(MarkedFileVariants, ThroughTheReplayedOrder) {
  app::ReplayedQuestion r;
  r.file_variant = {3, 1, 2};
  const auto line = [](const char* answer) { return app::ProtocolQuestion{1, 1, {}, answer}; };
  EXPECT_EQ(app::marked_file_variants(line("1,3"), r), (std::vector<int>{3, 2}));
  EXPECT_EQ(app::marked_file_variants(line("4"), r), std::vector<int>{});
  EXPECT_EQ(app::marked_file_variants(line("x"), r), std::vector<int>{});
  EXPECT_EQ(app::marked_file_variants(line("1"), app::ReplayedQuestion{}), std::vector<int>{});
}

}  // namespace
