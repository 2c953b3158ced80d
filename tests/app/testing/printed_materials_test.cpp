// The printed test materials: the page breaks, the answer key's grid, the three parts of a
// printout compared with their fixtures, copies, and one draw with the test: a printed
// variant is what the test shows a student with that variant.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>

#include "app/testing/materials_parts.h"
#include "app/testing/printed_materials.h"
#include "app/testing/variant_plan.h"
#include "support/print.h"
#include "tests/app/testing/topics_fixture.h"

namespace {

using namespace topics_test;

struct Recorded {
  std::string bytes;
  int form_feeds() const { return static_cast<int>(std::count(bytes.begin(), bytes.end(), '\f')); }
};

app::PrintSink recording(Recorded& r) {
  return [&r](std::string_view text, int ends) {
    r.bytes += text;
    for (int i = 0; i < ends; ++i) r.bytes += "\r\n";
    return true;
  };
}

// n questions of `lines` lines each.
app::QuestionSource questions_of(int lines) {
  return [lines](int k) {
    app::PrintedQuestion q;
    for (int i = 1; i <= lines; ++i) q.lines.push_back("q" + std::to_string(k) + "." + std::to_string(i));
    return q;
  };
}

TEST(MaterialsParts, FormFeedsOnlyWhereTheNextQuestionWouldNotFit) {
  const app::MaterialsHeading h{"T", 0, 6, 6};
  const struct {
    int lines_per_page;
    int form_feeds;  // the closing line's one included
  } cases[] = {{0, 1}, {60, 1}, {12, 3}, {8, 6}};
  // 2 heading lines, then per question 1 separator + 1 title + 3 lines = 5.
  for (const auto& c : cases) {
    Recorded r;
    app::CountedPrint out(recording(r));
    ASSERT_TRUE(app::print_questions(out, h, c.lines_per_page, questions_of(3)));
    EXPECT_EQ(r.form_feeds(), c.form_feeds) << c.lines_per_page;
    EXPECT_TRUE(r.bytes.ends_with("\f\r\n"));
  }
}

TEST(MaterialsParts, AStopEndsThePartAtOnce) {
  int lines = 0;
  app::CountedPrint out([&lines](std::string_view, int) { return ++lines < 4; });
  EXPECT_FALSE(app::print_questions(out, {"T", 0, 6, 6}, 0, questions_of(3)));
  EXPECT_EQ(lines, 4);
}

TEST(MaterialsParts, AnswerGridOf50LinesBy6Columns) {
  std::vector<std::string> answers;
  for (int k = 1; k <= 102; ++k) answers.push_back(cp(k == 2 ? ".  ЛЕНА ДЛИННАЯ РЕКА" : "АВ"));
  const auto grid = app::answer_grid(answers);
  ASSERT_EQ(grid.size(), 50u);
  EXPECT_EQ(utf(grid[0]), "  1 АВ        51 АВ       101 АВ");
  EXPECT_EQ(utf(grid[1]), "  2 .  ЛЕНА Д 52 АВ       102 АВ");
  EXPECT_EQ(utf(grid[2]), "  3 АВ        53 АВ");
  const auto sheet = app::answer_grid(std::vector<std::string>(300));
  EXPECT_EQ(sheet[49], " 50          100          150          200          250          300");
  EXPECT_TRUE(app::answer_grid({}).front().empty());
}

TEST(MaterialsParts, WhatTheKeyAndThePaperShowOfAQuestion) {
  const auto layout = [](std::vector<std::string> lines, bool proof) {
    std::string bytes;
    for (auto& l : lines) bytes += cp(l) + "\r\n";
    return app::split_question(std::span<const char>(bytes.data(), bytes.size()), proof);
  };
  const auto typed = layout({"#Река?", "+ Лена"}, false);
  const app::PrintedQuestion t = app::printed_question(typed, true, false);
  EXPECT_EQ(t.lines, (std::vector<std::string>{cp(" Река?")}));  // the answer is not printed
  EXPECT_EQ(utf(t.answer), ".  Лена");
  EXPECT_EQ(app::printed_question(layout({"#Река?", "+ Лена"}, true), true, true).lines.size(), 2u);
  const app::PrintedQuestion choice =
      app::printed_question(layout({"#Чётные?", "+ 2", "- 3", "+ 4"}, false), true, false);
  EXPECT_EQ(choice.lines.size(), 4u);
  EXPECT_EQ(utf(choice.answer), "АВ");
  EXPECT_EQ(utf(app::printed_question(layout({"#Нет", "- 3"}, false), false, false).answer), "Ошибка");
}

// The printout from the topics list's form, with the data directory as the current one so
// that the form takes short file names.
class Materials : public TopicsTest {
 protected:
  Materials() {
    fs::copy_file(fs::path(ZUL_FIXTURES_DIR) / "materials" / "geo.que", data_file("geo.que"));
    topic_ = add_topic({"География", "geo", 6, 1.0, 0});
    char here[4096];
    EXPECT_NE(::getcwd(here, sizeof here), nullptr);
    cwd_ = here;
    EXPECT_EQ(::chdir(data_file("").c_str()), 0);
  }
  ~Materials() override { EXPECT_EQ(::chdir(cwd_.c_str()), 0); }

  // Fills the form: variant, questions, lines per page, then copies and file of each part
  // (an empty file: the printer), and confirms it; each part's file box is closed.
  void fill_form(int variant, int questions, int lines_per_page,
                 const std::vector<std::pair<int, std::string>>& parts) {
    Script& s = h.script();
    s.expect("Печать материалов теста").type(std::to_string(variant)).press("Down");
    s.type(std::to_string(questions)).press("Down").type(std::to_string(lines_per_page)).press("Down");
    for (const auto& [copies, file] : parts) {
      s.type(std::to_string(copies)).press("Tab");
      if (!file.empty()) s.type(file);
      s.press("Tab");
    }
    s.press("Enter");
    for (const auto& [copies, file] : parts)
      if (copies != 0 && !file.empty()) s.expect("Данные выведены в файл").press("Enter");
  }

  int topic_ = 0;
  std::string cwd_;
};

TEST_F(Materials, VariantZeroPrintsTheQuestionsAsWrittenAndEachPartMatchesItsFixture) {
  fill_form(0, 4, 0, {{1, "p1.txt"}, {1, "p2.txt"}, {1, "p3.txt"}});
  app::PRINT_TEST_MATERIALS(static_cast<std::uint16_t>(topic_));
  for (const char* part : {"1", "2", "3"}) {
    const std::string got = read_bytes(data_file(std::string("p") + part + ".txt"));
    const std::string want =
        read_bytes(fs::path(ZUL_FIXTURES_DIR) / "materials" / (std::string("v0-part") + part + ".txt"));
    EXPECT_EQ(got, want) << "part " << part << ":\n" << got;
  }
  EXPECT_TRUE(h.printer().jobs.empty());
  EXPECT_FALSE(reader_.is_open());
}

TEST_F(Materials, TwoCopiesOfTheAnswerSheetToThePrinterEachEndInAFormFeed) {
  fill_form(7, 6, 60, {{0, ""}, {0, ""}, {2, ""}});
  app::PRINT_TEST_MATERIALS(static_cast<std::uint16_t>(topic_));
  ASSERT_EQ(h.printer().jobs.size(), 1u);
  const std::string job = h.printer().jobs[0];
  const std::string sheet_start = "Ф.И.О. ";
  const std::size_t second = job.find(sheet_start, job.find(sheet_start) + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(job.find(sheet_start), 2u) << "after the printer's empty first line";
  EXPECT_TRUE(job.substr(0, second).ends_with("\f\r\n"));
  EXPECT_TRUE(job.ends_with("\f\r\n"));
  EXPECT_EQ(std::count(job.begin(), job.end(), '\f'), 2);
}

TEST_F(Materials, EscAtThePrintoutsPauseStopsEverything) {
  Script& s = h.script();
  s.expect("Печать материалов теста").press("Enter");
  h.script().type_ahead("\x1b");
  s.expect("Печать приостановлена").press("Right").press("Enter");
  app::PRINT_TEST_MATERIALS(static_cast<std::uint16_t>(topic_));
  EXPECT_TRUE(h.printer().jobs.empty()) << "the stopped job is dropped, no other part printed";
}

// The questions of part 1 for a variant as UTF-8 lines per question.
std::vector<std::vector<std::string>> printed_questions(const std::string& part1) {
  std::vector<std::vector<std::string>> qs;
  std::size_t at = 0;
  const std::string& text = part1;  // the printout is UTF-8
  bool in_question = false;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    const std::string line = text.substr(at, end - at);
    at = end + 2;
    if (line.starts_with("Вопрос ")) {
      qs.emplace_back();
      in_question = true;
    } else if (line.empty() || line.find("*****") != std::string::npos) {
      in_question = false;
    } else if (in_question) {
      qs.back().push_back(line);
    }
  }
  return qs;
}

TEST_F(Materials, APrintedVariantIsWhatTheTestShowsAStudentWithThatVariant) {
  fs::copy_file(fixture("ten.que"), data_file("ten.que"));
  const int ten = add_topic({"Десять вопросов", "ten", 10, 0, 0});
  set_student();
  const struct {
    int topic;
    int variant;
    int questions;
  } cases[] = {{topic_, 5, 6}, {topic_, 200, 4}, {ten, 33, 7}, {ten, 255, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "topic " << c.topic << " variant " << c.variant);
    fill_form(c.variant, c.questions, 0, {{1, "v.txt"}, {0, ""}, {0, ""}});
    app::PRINT_TEST_MATERIALS(static_cast<std::uint16_t>(c.topic));
    const auto printed = printed_questions(read_bytes(data_file("v.txt")));
    ASSERT_EQ(static_cast<int>(printed.size()), c.questions) << read_bytes(data_file("v.txt"));

    // The clock where the student's draw gives the variant.
    for (;;) {
      support::RandomGenerator g;
      g.seed_from_clock(h.clock());
      if (app::draw_variant(g) == c.variant) break;
      h.clock().advance_ms(10);
    }
    Script& s = h.script();
    s.expect("Будете сдавать тест ?").press("Enter");
    for (int k = 0; k < c.questions; ++k) {
      s.expect("(" + std::to_string(k + 1) + " из " + std::to_string(c.questions) + ")");
      for (const std::string& line : printed[static_cast<std::size_t>(k)]) s.expect(line);
      s.press("Enter").press("Enter");  // an answer, then its feedback box
    }
    s.expect("Конец опроса.").press("Enter");
    std::int16_t result = 0;
    app::TAKE_TEST(7, static_cast<std::uint16_t>(c.topic), static_cast<std::uint16_t>(c.questions), result);
    EXPECT_GE(result, 0);
  }
}

}  // namespace
