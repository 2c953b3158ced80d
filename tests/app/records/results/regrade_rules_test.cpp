// A protocol judged again on a mended file: the new outcomes and result worked out by hand,
// the divisor of each ending, what stays as it was judged, and the lines written again.
#include "app/records/results/regrade_rules.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/testing/exam_state.h"
#include "app/testing/protocol.h"
#include "platform/cp866.h"

namespace {

using app::Outcome;
using app::Verdict;

std::string cp(std::string_view utf8) { return platform::utf8_to_cp866(utf8); }

const Outcome kRight{Verdict::right, 0, 0}, kWrong{Verdict::wrong, 0, 0};
Outcome part(int a, int b) { return {Verdict::incomplete, a, b}; }

// The file after the mend: question 1 has its right variant 2 (it was 1), question 2 the
// variants 1 and 2, question 3 is typed, "ЛЕНА".
app::TopicShape mended_file() {
  app::TopicShape f;
  f.range = 3;
  f.questions.resize(3);
  f.questions[0] = {true, 3, {false, false, true, false}, {}};
  f.questions[1] = {true, 3, {false, true, true, false}, {}};
  f.questions[2] = {true, 1, {false, true}, cp("ЛЕНА")};
  return f;
}

struct Line {
  int question;
  Outcome outcome;
  const char* answer;
  std::vector<std::uint16_t> shown = {1, 2, 3};  // the file's variant at each display position
};

struct Case {
  const char* what;
  std::vector<Line> lines;
  std::optional<int> result;
  app::Ending ending = app::Ending::normal;
  int new_result;
  std::vector<int> changed, not_mapped;
  app::RegradeRefusal refusal = app::RegradeRefusal::none;
};

TEST(RegradeProtocol, JudgesTheMappedAnswersAgainOnTheMendedKey) {
  const app::TopicShape file = mended_file();
  const Case cases[] = {
      {"all right on the old key: question 1 now wrong, 2 of 3",
       {{1, kRight, "1"}, {2, kRight, "1,2"}, {3, kRight, "ЛЕНА"}},
       100,
       app::Ending::normal,
       67,
       {0},
       {}},
      {"question 1 now right; the incomplete one and the typed one stay: 2.5 of 3",
       {{1, kWrong, "2"}, {2, part(1, 2), "1"}, {3, kRight, "ЛЕНА"}},
       50,
       app::Ending::normal,
       83,
       {0},
       {}},
      {"a shuffled question: display 3 showed the file's variant 2",
       {{1, kWrong, "3", {3, 1, 2}}, {2, kWrong, "3"}, {3, kWrong, "ОБЬ"}},
       0,
       app::Ending::normal,
       33,
       {0},
       {}},
      {"a typed answer the old key did not take",
       {{3, kWrong, "ЛЕНА"}, {1, kWrong, "1"}, {2, kWrong, "3"}},
       0,
       app::Ending::normal,
       33,
       {0},
       {}},
      {"an early stop divides by the questions asked",
       {{1, kWrong, "2"}},
       0,
       app::Ending::early,
       100,
       {0},
       {}},
      {"an interrupted test divides by the questions it was to ask",
       {{1, kWrong, "2"}},
       0,
       app::Ending::interrupted,
       33,
       {0},
       {}},
      {"time over, the same",
       {{2, kRight, "2,1"}, {1, kWrong, "2"}},
       33,
       app::Ending::time_over,
       67,
       {1},
       {}},
      {"a line the replay did not map keeps its outcome",
       {{1, kRight, "1"}, {2, kRight, "1,2", {}}, {3, kRight, "ЛЕНА", {}}},
       100,
       app::Ending::normal,
       67,
       {0},
       {1, 2}},
      {"nothing changes",
       {{1, kRight, "2"}, {2, kRight, "1,2"}, {3, kWrong, "ОБЬ"}},
       67,
       app::Ending::normal,
       67,
       {},
       {}},
      {"a result its lines do not give",
       {{1, kRight, "1"}, {2, kRight, "1,2"}, {3, kRight, "ЛЕНА"}},
       90,
       app::Ending::normal,
       90,
       {},
       {},
       app::RegradeRefusal::result_disagrees},
      {"no result: the test did not end",
       {{1, kRight, "1"}},
       std::nullopt,
       app::Ending::normal,
       0,
       {},
       {},
       app::RegradeRefusal::no_result},
  };
  for (const Case& c : cases) {
    app::ProtocolRecord p;
    p.n = 3;
    p.result = c.result;
    p.ending_prefix = std::string(app::ending_prefix(c.ending));
    app::AnswerReplay replay;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      const Line& l = c.lines[i];
      p.questions.push_back({static_cast<int>(i) + 1, l.question, l.outcome, cp(l.answer)});
      std::vector<std::uint16_t> shown = l.shown;
      if (l.question == 3 && !shown.empty()) shown = {1};
      replay.questions.push_back({shown});
    }
    const app::ProtocolRegrade r = app::regrade_protocol(p, replay, file);
    EXPECT_EQ(r.refusal, c.refusal) << c.what;
    EXPECT_EQ(r.new_result, c.new_result) << c.what;
    EXPECT_EQ(r.changed, c.changed) << c.what;
    EXPECT_EQ(r.not_mapped, c.not_mapped) << c.what;
    EXPECT_EQ(r.changes(), c.refusal == app::RegradeRefusal::none && !c.changed.empty()) << c.what;
  }
}

TEST(RegradeProtocol, AnAnswerThatIsNotTheQuestionsIsNotJudged) {
  const app::TopicShape file = mended_file();
  const app::ReplayedQuestion shown{{1, 2, 3}};
  const auto line = [](const char* answer) { return app::ProtocolQuestion{1, 1, {}, answer}; };
  EXPECT_EQ(app::judge_again(line("2"), shown, file.questions[0]), kRight);
  EXPECT_EQ(app::judge_again(line("1,2"), shown, file.questions[0]), kWrong);
  EXPECT_EQ(app::judge_again(line("2"), shown, file.questions[1]), part(1, 2));
  EXPECT_EQ(app::judge_again(line("2,3"), shown, file.questions[1]), kWrong);
  EXPECT_FALSE(app::judge_again(line("4"), shown, file.questions[0]));
  EXPECT_FALSE(app::judge_again(line("x"), shown, file.questions[0]));
  EXPECT_FALSE(app::judge_again(line("1"), app::ReplayedQuestion{{1, 2}}, file.questions[0]));
  EXPECT_FALSE(app::judge_again(line("1"), app::ReplayedQuestion{}, file.questions[0]));
}

// The lines written again: only the changed question lines and the result line, the ending's
// prefix kept, every other line (and blank or unread ones) as it stood.
TEST(RegradedLines, RewriteTheChangedLinesAndTheResultOnly) {
  const std::vector<std::string> lines = {
      cp("ИВАНОВ Иван"),
      cp("Ключ 4 января 2027 г."),
      app::protocol_variant_line(0, 3, cp("/без ограничения времени./")),
      "",
      std::string(app::kProtocolHeader),
      app::protocol_question_line(1, 1, "+", "1"),
      app::protocol_question_line(2, 2, "1/2", "1"),
      cp("примечание"),
      std::string(app::ending_prefix(app::Ending::interrupted)) + app::result_text(50),
  };
  const std::optional<app::ProtocolRecord> p = app::parse_protocol(lines);
  ASSERT_TRUE(p);
  ASSERT_EQ(p->questions.size(), 2u);
  app::AnswerReplay replay;
  replay.questions = {{{1, 2, 3}}, {{1, 2, 3}}};
  const app::ProtocolRegrade r = app::regrade_protocol(*p, replay, mended_file());
  ASSERT_EQ(r.new_result, 17);  // 0.5 of 3: interrupted
  std::vector<std::string> expected = lines;
  expected[5] = app::protocol_question_line(1, 1, "-", "1");
  expected[8] = std::string(app::ending_prefix(app::Ending::interrupted)) + app::result_text(17);
  EXPECT_EQ(app::regraded_lines(lines, *p, r), expected);
  EXPECT_EQ(expected[5], "1   1    -      1");
  EXPECT_EQ(expected[8], cp("*** прерывание теста, Результат: 17%"));
}

}  // namespace
