// The item analysis screen of a topic on a few protocols: its figures, table and pictures,
// the subject's students alone, the printout into a file.
#include "app/records/results/analysis_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/records/results/analysis_text.h"
#include "app/testing/protocol.h"
#include "app/testing/variant_plan.h"
#include "support/print.h"
#include "tests/app/records_fixture.h"
#include "tests/harness/calc_reader.h"

namespace app_test {
namespace {

namespace fs = std::filesystem;
using Script = harness::ScriptedConsole;

class AnalysisScreen : public RecordsTest {
 protected:
  AnalysisScreen() {
    fs::copy_file(fs::path(ZUL_FIXTURES_DIR) / "exam" / "three.que", h.data_dir() / "three.que");
    db::CLEAR_RECORD(d_.QLS);
    d_.qls_vars.SN.put(d_.QLS, cp("Три вопроса"));
    d_.qls_vars.SFN.put(d_.QLS, "THREE");
    d_.qls_vars.SQ.put(d_.QLS, 3);
    EXPECT_TRUE(db::APPEND_RECORD(d_.QLS));
    topic_ = static_cast<int>(d_.QLS.HREC);
    position_ = d_.QLS.NOWrecL;
    physics_ = add_subject({"Физика", {}});
    informatics_ = add_subject({"Информатика", {}});
  }

  // A protocol of variant 0 (variants in file order) of the student; answers of questions
  // 1..3 with their marks; its lines in the order the draw asks them, or not.
  void write_protocol(int student, const std::array<const char*, 6>& answers, int result, bool drawn = true) {
    support::RandomGenerator g;
    std::vector<std::uint16_t> order = app::variant_order(0, 3, 3, g);
    if (!drawn) std::reverse(order.begin(), order.end());
    char name[32];
    std::snprintf(name, sizeof name, "%04d-%02d.PRT", student, topic_);
    std::ofstream out(h.data_dir() / name, std::ios::binary);
    out << cp("ИВАНОВ Иван") << "\r\n" << cp("Три вопроса 4 января 2027 года") << "\r\n"
        << app::protocol_variant_line(0, 3, cp("/без ограничения времени./")) << "\r\n\r\n"
        << app::kProtocolHeader << "\r\n";
    for (int k = 1; k <= 3; ++k) {
      const int q = order[static_cast<std::size_t>(k - 1)];
      out << app::protocol_question_line(k, q, answers[static_cast<std::size_t>(2 * q - 2)],
                                         cp(answers[static_cast<std::size_t>(2 * q - 1)]))
          << "\r\n";
    }
    out << app::result_text(result) << "\r\n";
  }

  void class_of_four() {
    const int a = add_student({"АНДРЕЕВ", "Андрей", "", informatics_});
    const int b = add_student({"БОРИСОВ", "Борис", "", informatics_});
    const int c = add_student({"ВОЛКОВ", "Виктор", "", physics_});
    const int e = add_student({"ГРОМОВ", "Глеб", "", physics_});
    write_protocol(a, {"+", "2", "+", "1,3", "+", "ЛЕНА"}, 100);
    write_protocol(b, {"+", "2", "1/2", "1", "-", "ОБЬ"}, 50);
    write_protocol(c, {"-", "1", "-", "2", "+", "ЛЕНА"}, 33);
    write_protocol(e, {"-", "1", "-", "2", "-", ""}, 0, false);  // of another version of the file
  }

  int topic_ = 0, position_ = 0, physics_ = 0, informatics_ = 0;
};

TEST_F(AnalysisScreen, ShowsTheFiguresTheTableAndThePictures) {
  class_of_four();
  Script& s = h.script();
  s.expect("Анализ результатов по теме \"Три вопроса\"")
      .expect("Все студенты. Протоколы: не сверены с файлом вопросов: 1")
      .expect("Тестов: 4. Средний: 45,8%. Медиана: 41,5%. Надежность (альфа): ")
      .expect("0-9   10-19  20-29  30-39")
      .expect(" Впр Задан Верно Неполн Невер Трудн  Разд.")
      // Question 1: 2 of 3 right; the first variant, wrong, marked once; the second, right, twice.
      .expect("   1     3   67%     0%   33%  0,67")
      .expect("Вопрос 1: а 1  б[2]  в 0")
      .press("Down")
      .expect("Вопрос 2: а[2]  б 1  в[1]  г 0")
      .press("End")
      .expect("Вопрос 3: ответ вводится")
      .press("Esc");
  app::ANALYSIS_SCREEN(position_);
}

TEST_F(AnalysisScreen, KeepsToTheChosenSubjectsStudents) {
  class_of_four();
  Script& s = h.script();
  s.expect("Тестов: 4").press("F4").expect("Предмет").type("Информатика").press("Enter");
  s.expect("Студенты предмета \"Информатика\"").expect("Тестов: 2. Средний: 75,0%. Медиана: 75,0%");
  s.press("F5").expect("Все студенты").expect("Тестов: 4").press("F9");
  app::ANALYSIS_SCREEN(position_);
}

TEST_F(AnalysisScreen, PrintsTheAnalysisWithItsPicturesIntoAFile) {
  class_of_four();
  const fs::path file = h.data_dir() / "analysis.txt";
  Script& s = h.script();
  s.press("F6").expect("Печать анализа результатов по теме").type(file.string()).press("Enter");
  s.expect("Данные выведены в файл").press("Enter").press("Esc");
  app::ANALYSIS_SCREEN(position_);
  std::ifstream in(file, std::ios::binary);
  const std::string printed{std::istreambuf_iterator<char>(in), {}};
  // In UTF-8, as the reports leave the program.
  EXPECT_TRUE(printed.starts_with("Анализ результатов по теме \"Три вопроса\"\r\nВсе студенты\r\n")) << printed;
  // The histogram: the tallest bin (one test each here) 50 blocks long; the bar of question 1
  // two thirds right, a third wrong.
  std::string tallest;
  for (int i = 0; i < 50; ++i) tallest += "█";
  EXPECT_NE(printed.find("   30-39 " + tallest + " 1\r\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("  0,67   0,19   █████████████░░░░░░░\r\n          а 1  б[2]  в 0\r\n"), std::string::npos)
      << printed;
  EXPECT_EQ(d_.serv_vars.VAF.get(d_.SERV), cp(file.string()));
}

// The table for a spreadsheet, opened by LibreOffice Calc as a Russian user opens it: every
// figure in its cell, numbers as numbers, the Cyrillic text whole.
TEST_F(AnalysisScreen, WritesItsTableAsCsvThatCalcReadsCellByCell) {
  class_of_four();
  const fs::path file = h.data_dir() / "analysis.csv";
  Script& s = h.script();
  s.press("F7").expect("Таблица анализа для электронных таблиц (CSV)").press("Enter");
  s.expect("Укажите файл таблицы").press("Enter");
  s.expect("Таблица анализа").type(file.string()).press("Enter");
  s.expect("Данные выведены в файл").press("Enter").press("Esc");
  app::ANALYSIS_SCREEN(position_);
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_TRUE(bytes.starts_with("\xEF\xBB\xBFТема;Три вопроса\r\n")) << bytes;
  EXPECT_NE(bytes.find("\r\n1;3;3;\"66,7\";\"0,0\";\"33,3\";\"0,667\";"), std::string::npos) << bytes;

  if (harness::soffice_program().empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  std::string error;
  const auto cells = harness::open_in_calc(file, "59,34,76,1,,1049", "ru_RU.UTF-8", error);
  ASSERT_TRUE(cells) << error;
  ASSERT_EQ(cells->size(), 9u);  // 4 rows of the topic, an empty one, the headings, 3 questions
  EXPECT_EQ((*cells)[0][1].text, "Три вопроса");
  EXPECT_EQ((*cells)[2][1].value, "4");
  EXPECT_EQ((*cells)[2][3].value, "45.8");
  EXPECT_EQ((*cells)[5][7].text, "Различающая способность");
  const std::vector<harness::CalcCell>& q1 = (*cells)[6];
  ASSERT_EQ(q1.size(), 13u);
  struct Want {
    int cell;
    const char *type, *value;
  };
  for (const Want w : {Want{0, "float", "1"}, {2, "float", "3"}, {3, "float", "66.7"}, {4, "float", "0"},
                       {5, "float", "33.3"}, {6, "float", "0.667"}, {9, "string", ""}, {10, "float", "1"},
                       {11, "float", "2"}, {12, "float", "0"}}) {
    EXPECT_EQ(q1[static_cast<std::size_t>(w.cell)].type, w.type) << w.cell;
    EXPECT_EQ(q1[static_cast<std::size_t>(w.cell)].value, w.value) << w.cell;
  }
  EXPECT_EQ(q1[9].text, "б");
  EXPECT_EQ((*cells)[8][9].text, "ввод");
}

TEST_F(AnalysisScreen, ATopicWithoutItsFileShowsTheResultsAlone) {
  class_of_four();
  fs::remove(h.data_dir() / "three.que");
  Script& s = h.script();
  s.expect("Тестов: 4").expect("Нет вопросов: файл вопросов темы не прочитан").press("Esc");
  app::ANALYSIS_SCREEN(position_);
}

}  // namespace
}  // namespace app_test
