// Reading one question: display lines, variants and their marks, the errors and their
// reports, the shuffle of variants.
#include "tests/app/testing/question_test_util.h"

namespace question_test {
namespace {

using app::QuestionError;

app::QuestionLayout split(const std::vector<std::string>& lines, bool proof = false,
                          std::string_view end = "\r\n") {
  const std::string bytes = que_text(lines, end);
  return app::split_question(bytes, proof);
}
std::vector<std::string> utf_lines(const app::QuestionLayout& q) {
  std::vector<std::string> out;
  for (const auto& l : q.lines) out.push_back(utf(l));
  return out;
}

TEST(QuestionSplit, ChoiceQuestionLinesAndVariants) {
  const auto q = split({"#1. Какие реки", "текут в Европе?", "+ Дунай", "- Амазонка", "+ Рейн", "  (через",
                        "несколько стран)", "- Нил", "", ""});
  EXPECT_EQ(utf_lines(q),
            (std::vector<std::string>{" 1. Какие реки", "текут в Европе?", "а.  Дунай", "б.  Амазонка",
                                      "в.  Рейн", "    (через", "  несколько стран)", "г.  Нил"}));
  EXPECT_EQ(q.variants, 4);
  EXPECT_EQ((std::vector<int>(q.variant_start.begin(), q.variant_start.begin() + 6)),
            (std::vector<int>{1, 3, 4, 5, 8, 9}));
  EXPECT_EQ(q.correct_count, 2);
  EXPECT_TRUE(q.correct[1] && !q.correct[2] && q.correct[3] && !q.correct[4]);
  EXPECT_TRUE(q.errors.empty());
}

TEST(QuestionSplit, LineEndsOfEveryKindGiveTheSameQuestion) {
  const std::vector<std::string> lines = {"#Вопрос", "+ да", "- нет"};
  const auto crlf = utf_lines(split(lines));
  EXPECT_EQ(utf_lines(split(lines, false, "\n")), crlf);
  EXPECT_EQ(utf_lines(split(lines, false, "\r")), crlf);
  // A last line without its end is kept.
  EXPECT_EQ(utf_lines(app::QuestionLayout(app::split_question(que_text(lines, "\r\n", false), false))), crlf);
}

TEST(QuestionSplit, ProofReadingShowsTheMarks) {
  EXPECT_EQ(utf_lines(split({"#?", "+ да", "- нет"}, true)),
            (std::vector<std::string>{" ?", "а+  да", "б-  нет"}));
}

TEST(QuestionSplit, TypedAnswerAndLoneMarks) {
  // One "+" variant: a typed answer; "+" and "-" alone are no variants.
  const auto q = split({"#Слово?", "+", "-", "+ПАРИЖ", "+"});
  EXPECT_EQ(utf_lines(q), (std::vector<std::string>{" Слово?", "+", "-", "а. ПАРИЖ", "  +"}));
  EXPECT_EQ(q.variants, 1);
  EXPECT_EQ(q.correct_count, 1);
  EXPECT_TRUE(q.errors.empty());
  EXPECT_EQ(split({"#Слово?", "-ложь"}).errors, (std::vector<QuestionError>{QuestionError::no_correct}));
}

TEST(QuestionSplit, LettersSkipShortI) {
  std::vector<std::string> lines = {"#?"};
  for (int i = 0; i < 14; ++i) lines.push_back("+ v");
  const auto q = split(lines);
  std::string letters;
  for (int v = 1; v <= 14; ++v) letters += q.lines[static_cast<std::size_t>(v)][0];
  EXPECT_EQ(utf(letters), "абвгдежзиклмно");
  EXPECT_TRUE(q.errors.empty());
}

TEST(QuestionSplit, LinesCutForDisplay) {
  const std::string long_text(100, 'z');
  const auto q = split({"#" + long_text, "+" + long_text, "- ok   ", long_text});
  EXPECT_EQ(q.lines[0], " " + std::string(72, 'z'));  // 75 kept, then 73 shown
  EXPECT_EQ(q.lines[1], cp("а. ") + std::string(70, 'z'));
  EXPECT_EQ(q.lines[2], cp("б.  ok"));
  EXPECT_EQ(q.lines[3], "  " + std::string(71, 'z'));
}

TEST(QuestionSplit, Limits) {
  auto question = [](int text_lines, int variants, const std::string& last = "") {
    std::vector<std::string> l = {"#?"};
    for (int i = 1; i < text_lines; ++i) l.push_back("text");
    for (int i = 0; i < variants; ++i) l.push_back(i == 0 ? "+ yes" : "- no");
    if (!last.empty()) l.push_back(last);
    return l;
  };
  const struct {
    const char* what;
    std::vector<std::string> lines;
    std::vector<QuestionError> errors;
    int kept_lines;
  } cases[] = {
      {"16 lines", question(14, 2), {}, 16},
      {"17 lines", question(15, 2), {QuestionError::many_lines}, 16},
      {"17th line dropped", question(14, 2, "+ late"), {QuestionError::many_lines}, 16},
      {"17th line held the +: step 3 still checks",
       [] {
         std::vector<std::string> l = {"#?", "- no"};
         for (int i = 0; i < 14; ++i) l.push_back("text");
         l.push_back("+ yes");
         return l;
       }(),
       {QuestionError::many_lines, QuestionError::no_correct},
       16},
      {"15th variant held the +",
       [] {
         std::vector<std::string> l = {"#?"};
         for (int i = 0; i < 14; ++i) l.push_back("- no");
         l.push_back("+ yes");
         return l;
       }(),
       {QuestionError::many_variants, QuestionError::no_correct},
       15},
      {"14 variants", question(1, 14), {}, 15},
      {"15 variants", question(1, 15), {QuestionError::many_variants}, 15},
      {"no variants", {"#?", "text"}, {QuestionError::no_variants}, 2},
      {"only empty lines", {"#", "", "   "}, {QuestionError::no_variants, QuestionError::empty}, 0},
      {"no +", {"#?", "- a", "- b"}, {QuestionError::no_correct}, 3},
      {"two + and three -", {"#?", "+ a", "- b", "+ c", "- d", "- e"}, {}, 6},
      {"typed answer of 40 between blanks", {"#?", "+  " + std::string(40, 'x') + "  "}, {}, 2},
      {"typed answer of 41", {"#?", "+ " + std::string(41, 'x')}, {QuestionError::long_answer}, 2},
      {"choice variant of 41", {"#?", "+ " + std::string(41, 'x'), "- b"}, {}, 3},
  };
  for (const auto& c : cases) {
    const auto q = split(c.lines);
    EXPECT_EQ(q.errors, c.errors) << c.what;
    EXPECT_EQ(static_cast<int>(q.lines.size()), c.kept_lines) << c.what;
    EXPECT_EQ(q.variant_start[static_cast<std::size_t>(q.variants) + 1], c.kept_lines + 1) << c.what;
  }
}

TEST(QuestionSplit, AnOrderThatIsNoPermutationLeavesTheQuestion) {
  const auto before = split({"#?", "+ да", "  (конечно)", "- нет", "- может быть"});
  const std::vector<std::vector<std::uint16_t>> orders = {{},        {2, 1},    {1, 2, 3, 4},
                                                          {2, 2, 1}, {0, 1, 2}, {4, 1, 2}};
  for (const auto& order : orders) {
    auto q = before;
    app::reorder_variants(q, order);
    EXPECT_EQ(q.lines, before.lines) << order.size();
    EXPECT_EQ(q.variant_start, before.variant_start) << order.size();
    EXPECT_EQ(q.correct, before.correct) << order.size();
  }
  auto q = before;
  const std::uint16_t order[] = {3, 1, 2};
  app::reorder_variants(q, order);
  EXPECT_EQ(utf_lines(q),
            (std::vector<std::string>{" ?", "а.  может быть", "б.  да", "    (конечно)", "в.  нет"}));
  EXPECT_EQ((std::vector<int>(q.variant_start.begin(), q.variant_start.begin() + 5)),
            (std::vector<int>{1, 2, 3, 5, 6}));
  EXPECT_TRUE(!q.correct[1] && q.correct[2] && !q.correct[3]);
}

class QuestionRead : public QuestionTest {
 protected:
  void open(const std::string& fixture_name) {
    copy_fixture(fixture_name);
    ASSERT_TRUE(app::OPEN_QUESTION_FILE(path(fs::path(fixture_name).stem().string()), true));
  }
};

TEST_F(QuestionRead, ReadsEveryKindOfQuestion) {
  open("clean.que");
  ASSERT_TRUE(app::READ_QUESTION(1, app::ReportMode::warning));
  EXPECT_EQ(lines(),
            (std::vector<std::string>{" 1. Столица Франции?", "а.  Лондон", "б.  Париж", "в.  Берлин"}));
  EXPECT_EQ(reader.layout().correct_count, 1);
  EXPECT_TRUE(reader.layout().correct[2]);
  ASSERT_TRUE(app::READ_QUESTION(2, app::ReportMode::warning));
  EXPECT_EQ(reader.layout().variants, 5);
  EXPECT_EQ(reader.layout().correct_count, 2);
  EXPECT_EQ(lines().back(), "д.  Нил");  // the empty line before #3 is dropped
  ASSERT_TRUE(app::READ_QUESTION(3, app::ReportMode::warning));
  EXPECT_EQ(lines(), (std::vector<std::string>{" 3. Назовите самую длинную реку России.", "а.  Лена"}));
  EXPECT_EQ(reader.layout().variants, 1);
  EXPECT_TRUE(reporter.warnings.empty());
}

TEST_F(QuestionRead, LfOnlyFileReadsAsCrLf) {
  std::string text = read_bytes(fixture("clean.que"));
  std::string lf;
  for (char c : text)
    if (c != '\r') lf += c;
  write_que("lf", lf);
  ASSERT_TRUE(app::OPEN_QUESTION_FILE(path("lf"), true));
  ASSERT_TRUE(app::READ_QUESTION(2, app::ReportMode::warning));
  EXPECT_EQ(reader.layout().variants, 5);
  ASSERT_TRUE(app::READ_QUESTION(3, app::ReportMode::warning));
  EXPECT_EQ(lines()[1], "а.  Лена");
}

TEST_F(QuestionRead, ReportModes) {
  open("no_correct.que");
  const int errors_before = reader.error_count();
  EXPECT_FALSE(app::READ_QUESTION(1, app::ReportMode::silent));
  EXPECT_TRUE(reporter.warnings.empty());
  EXPECT_FALSE(app::READ_QUESTION(1, app::ReportMode::warning));
  EXPECT_EQ(reporter.warnings, (std::vector<std::string>{"не указан верный ответ в вопросе #1"}));
  EXPECT_EQ(reader.error_count() - errors_before, 2);
}

TEST_F(QuestionRead, NumberOutOfRangeIsFatal) {
  open("clean.que");
  for (int n : {0, 4, -1}) {
    reporter.fatals.clear();
    EXPECT_THROW(app::READ_QUESTION(n, app::ReportMode::silent), support::ProgramExit);
    EXPECT_EQ(reporter.fatals, (std::vector<std::string>{"неверный номер вопроса"}));
  }
}

TEST_F(QuestionRead, TextShorterThanItsIndexIsFatal) {
  open("clean.que");
  // The file loses its end behind the reader's back.
  const std::string text = read_bytes(file("clean.que"));
  write_bytes(file("clean.que"), text.substr(0, text.size() - 4));
  EXPECT_THROW(app::READ_QUESTION(3, app::ReportMode::silent), support::ProgramExit);
  ASSERT_EQ(reporter.fatals.size(), 1u);
  EXPECT_EQ(reporter.fatals[0], "Ошибка чтения файла " + utf(path("clean")) + ".que");
}

TEST_F(QuestionRead, ShuffleKeepsTheTextFirstAndRelabels) {
  open("clean.que");
  runtime_.random.seed(5);
  ASSERT_TRUE(app::READ_QUESTION_SHUFFLED(2, true, app::ReportMode::warning));
  const auto shuffled = lines();
  ASSERT_EQ(shuffled.size(), 7u);
  EXPECT_EQ(shuffled[0], " 2. Какие из рек текут в Европе?");
  // Each variant's lines stay together; letters follow the new order; flags follow the text.
  std::vector<std::string> texts;
  const app::QuestionLayout& q = reader.layout();
  for (int v = 1; v <= q.variants; ++v) {
    const std::string first = utf(q.line(q.variant_start[static_cast<std::size_t>(v)]));
    EXPECT_EQ(first.substr(0, first.find('.')), utf(std::string(1, app::variant_letter(v))));
    const std::string name = first.substr(first.find('.') + 3);
    texts.push_back(name);
    EXPECT_EQ(q.correct[static_cast<std::size_t>(v)], name == "Дунай" || name == "Рейн") << name;
    if (name == "Рейн") {
      EXPECT_EQ(
          q.variant_start[static_cast<std::size_t>(v) + 1] - q.variant_start[static_cast<std::size_t>(v)], 2);
      EXPECT_EQ(utf(q.line(q.variant_start[static_cast<std::size_t>(v)] + 1)),
                "    (по территории нескольких стран)");
    }
  }
  std::vector<std::string> sorted = texts;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"Амазонка", "Дунай", "Миссисипи", "Нил", "Рейн"}));
  EXPECT_NE(texts, (std::vector<std::string>{"Дунай", "Амазонка", "Рейн", "Миссисипи", "Нил"}))
      << "seed 5 should move them";
  EXPECT_EQ(q.correct_count, 2);
  EXPECT_EQ(q.variant_start[6], 8);

  // The same seed, the same order; without shuffle the file's order.
  runtime_.random.seed(5);
  ASSERT_TRUE(app::READ_QUESTION_SHUFFLED(2, true, app::ReportMode::warning));
  EXPECT_EQ(lines(), shuffled);
  ASSERT_TRUE(app::READ_QUESTION_SHUFFLED(2, false, app::ReportMode::warning));
  EXPECT_EQ(lines()[1], "а.  Дунай");
}

TEST_F(QuestionRead, ReorderAsGiven) {
  open("no_title.que");
  ASSERT_TRUE(app::READ_QUESTION(1, app::ReportMode::warning));
  const std::uint16_t order[] = {2, 1};
  reader.reorder_variants(order);
  EXPECT_EQ(lines(), (std::vector<std::string>{" Сколько будет 2 + 2?", "а.  4", "  +", "б.  3"}));
  EXPECT_TRUE(reader.layout().correct[1]);
  EXPECT_FALSE(reader.layout().correct[2]);
  EXPECT_EQ(
      (std::vector<int>(reader.layout().variant_start.begin(), reader.layout().variant_start.begin() + 4)),
      (std::vector<int>{1, 2, 4, 5}));
}

}  // namespace
}  // namespace question_test
