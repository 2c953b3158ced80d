// Protocol files read back: the files the test writes at each of its endings, and the lines a
// damaged or older file may hold.
#include "app/records/results/protocol_reading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/cp866.h"
#include "tests/harness/harness.h"

namespace {

namespace fs = std::filesystem;
using platform::utf8_to_cp866;

fs::path exam_fixture(const std::string& name) { return fs::path(ZUL_FIXTURES_DIR) / "exam" / name; }

std::vector<std::string> cp_lines(std::initializer_list<const char*> utf8) {
  std::vector<std::string> lines;
  for (const char* l : utf8) lines.push_back(utf8_to_cp866(l));
  return lines;
}

class ProtocolReading : public harness::HarnessTest {};

TEST_F(ProtocolReading, ReadsTheProtocolsOfEveryEnding) {
  const std::optional<app::ProtocolRecord> normal =
      app::read_protocol_file(utf8_to_cp866(exam_fixture("normal.PRT").string()));
  ASSERT_TRUE(normal);
  EXPECT_EQ(normal->student, utf8_to_cp866("ИВАНОВ Иван Петрович"));
  EXPECT_EQ(normal->topic, utf8_to_cp866("Три вопроса 22 декабря 2026 года"));
  EXPECT_EQ(normal->variant, 0);
  EXPECT_EQ(normal->n, 3);
  EXPECT_EQ(normal->time_text, utf8_to_cp866("/за 3.0 минуты./"));
  ASSERT_EQ(normal->questions.size(), 3u);
  const app::ProtocolQuestion& first = normal->questions[0];
  EXPECT_EQ(first.k, 1);
  EXPECT_EQ(first.question, 2);
  EXPECT_EQ(first.outcome, (app::Outcome{app::Verdict::incomplete, 1, 2}));
  EXPECT_EQ(first.answer, "1");
  EXPECT_EQ(normal->questions[2].answer, utf8_to_cp866("ЛЕНА"));
  EXPECT_EQ(normal->questions[2].outcome.verdict, app::Verdict::right);
  EXPECT_EQ(normal->result, 83);
  EXPECT_EQ(normal->ending_prefix, "");
  EXPECT_EQ(normal->unread_lines, 0);

  struct Case {
    const char* file;
    int questions, result;
    const char* prefix;
  };
  const Case endings[] = {{"early.PRT", 5, 0, "*** Досрочное завершение, "},
                          {"interrupted.PRT", 1, 33, "*** прерывание теста, "},
                          {"time_over.PRT", 1, 33, "*** Истекло время, "}};
  for (const Case& c : endings) {
    SCOPED_TRACE(c.file);
    const std::optional<app::ProtocolRecord> p = app::read_protocol_file(utf8_to_cp866(exam_fixture(c.file).string()));
    ASSERT_TRUE(p);
    EXPECT_EQ(static_cast<int>(p->questions.size()), c.questions);
    EXPECT_EQ(p->result, c.result);
    EXPECT_EQ(p->ending_prefix, utf8_to_cp866(c.prefix));
    EXPECT_EQ(p->unread_lines, 0);
  }
  EXPECT_FALSE(app::read_protocol_file(utf8_to_cp866((h.data_dir() / "9999-99.PRT").string())));
}

TEST_F(ProtocolReading, PassesOverLinesThatAreNoneOfAProtocols) {
  // A stop in the middle leaves no result line; hand edits leave lines of no sense.
  const std::vector<std::string> lines =
      cp_lines({"ПЕТРОВ Пётр", "Тема", "Вар-т 17; 4 вопр /без ограничения времени./", "", "N   #Впр Рез-т  Ответ ",
                "1   3    -      2,4", "2   x    +      1", "3   5    ?      1", "4   6    2/1    1", "заметка",
                "5   1    +", "6   2    0/3    ", "Результат: 250%"});
  const std::optional<app::ProtocolRecord> p = app::parse_protocol(lines);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->variant, 17);
  EXPECT_EQ(p->n, 4);
  ASSERT_EQ(p->questions.size(), 3u);
  EXPECT_EQ(p->questions[0].answer, "2,4");
  EXPECT_EQ(p->questions[1].k, 5);
  EXPECT_EQ(p->questions[1].answer, "");
  EXPECT_EQ(p->questions[2].outcome, (app::Outcome{app::Verdict::incomplete, 0, 3}));
  EXPECT_FALSE(p->result);
  EXPECT_EQ(p->unread_lines, 5);

  const char* not_protocols[][3] = {{"a", "b", "Вар-т 256; 3 вопр"},
                                    {"a", "b", "Вар-т 1; 501 вопр"},
                                    {"a", "b", "Вариант 1; 3 вопр"},
                                    {"a", "b", "Вар-т ; 3 вопр"}};
  for (std::size_t i = 0; i < std::size(not_protocols); ++i)
    EXPECT_FALSE(app::parse_protocol(cp_lines({not_protocols[i][0], not_protocols[i][1], not_protocols[i][2]})))
        << not_protocols[i][2];
  EXPECT_FALSE(app::parse_protocol(cp_lines({"a", "b"})));
}

// Whether a protocol was read to its end, as a rewrite of it needs: a file longer than what is
// read, or a line longer than what is kept, is not whole.
TEST_F(ProtocolReading, TellsAFileReadOnlyInPart) {
  const std::string head =
      utf8_to_cp866("ПЕТРОВ Пётр\r\nТема\r\nВар-т 0; 1 вопр /без ограничения времени./\r\n");
  std::string many = head;
  for (int i = 0; i < app::kProtocolLinesRead; ++i) many += "x\r\n";
  const struct {
    const char* what;
    std::string bytes;
    bool whole;
    std::size_t lines;
  } cases[] = {
      {"a whole file", head + "1   1    +      1\r\n", true, 4},
      {"no end of line at its end", head + "1   1    +      1", true, 4},
      {"more lines than are read", many, false, static_cast<std::size_t>(app::kProtocolLinesRead)},
      {"a line longer than is kept", head + std::string(300, 'x') + "\r\n", false, 4},
  };
  for (const auto& c : cases) {
    const fs::path file = h.data_dir() / "0001-01.PRT";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    const std::optional<app::ProtocolText> text = app::read_protocol_text(utf8_to_cp866(file.string()));
    ASSERT_TRUE(text) << c.what;
    EXPECT_EQ(text->whole, c.whole) << c.what;
    EXPECT_EQ(text->lines.size(), c.lines) << c.what;
  }
}

TEST(ProtocolMarks, OutcomesAndMarkedPositions) {
  struct Mark {
    const char* text;
    std::optional<app::Outcome> want;
  };
  const Mark marks[] = {{"+", app::Outcome{app::Verdict::right, 0, 0}},
                        {"-", app::Outcome{app::Verdict::wrong, 0, 0}},
                        {"2/3", app::Outcome{app::Verdict::incomplete, 2, 3}},
                        {"0/14", app::Outcome{app::Verdict::incomplete, 0, 14}},
                        {"3/3", std::nullopt}, {"1/15", std::nullopt}, {"1/", std::nullopt},
                        {"/2", std::nullopt},  {"++", std::nullopt},   {"", std::nullopt}};
  for (const Mark& m : marks) EXPECT_EQ(app::parse_outcome_mark(m.text), m.want) << m.text;

  struct Answer {
    const char* text;
    std::optional<std::vector<int>> want;
  };
  const Answer answers[] = {{"1", std::vector<int>{1}},        {"2,4,14", std::vector<int>{2, 4, 14}},
                            {"0", std::nullopt},               {"15", std::nullopt},
                            {"1,", std::nullopt},              {"1 2", std::nullopt},
                            {"", std::nullopt},                {"ЛЕНА", std::nullopt}};
  for (const Answer& a : answers) EXPECT_EQ(app::parse_marked_positions(utf8_to_cp866(a.text)), a.want) << a.text;
}

}  // namespace
