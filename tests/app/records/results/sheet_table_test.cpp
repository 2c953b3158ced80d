// The examination sheet as a table for a spreadsheet: its rows from the sheet's data, and
// writing it from the students list's view through its form.
#include "app/records/results/sheet_table.h"
#include "app/records/results/sheet_table_output.h"

#include <gtest/gtest.h>

#include "app/records/students/student_filter.h"
#include "support/dates.h"
#include "tests/app/records_fixture.h"
#include "tests/harness/calc_reader.h"

namespace app_test {
namespace {

using platform::utf8_to_cp866;

const std::uint16_t kMay10 = support::PACK_DATE(10, 5, 26);
const std::uint16_t kMay12 = support::PACK_DATE(12, 5, 26);
const std::uint16_t kMay20 = support::PACK_DATE(20, 5, 26);

TEST(SheetTable, PerCentBesideItsGrade) {
  const struct {
    const char* text;
    int percent;
    std::optional<int> shown;
  } cases[] = {
      {"Отл", 90, 90}, {"", 0, std::nullopt},  {"-", 0, std::nullopt}, {"+", 100, 100},
      {"", 40, 40},  // below the lowest grade of the scale: a result without a grade
      {"Уд ", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(app::part_percent(utf8_to_cp866(c.text), static_cast<std::uint8_t>(c.percent)), c.shown);
  }
}

app::SheetStudent student(int position, const char* surname, std::vector<app::TopicResult> topics,
                          std::vector<std::uint8_t> scores) {
  app::SheetStudent s;
  s.position = position;
  s.surname = utf8_to_cp866(surname);
  s.first_name = utf8_to_cp866("Анна");
  s.topics = std::move(topics);
  s.credit_scores = std::move(scores);
  return s;
}

TEST(SheetTable, TheHeadThenAStudentARowWithAnEmptyCellForWhatHeHasNot) {
  app::SheetData data;
  data.institution = utf8_to_cp866("Школа №1; филиал");
  data.subject = {utf8_to_cp866("Информатика"), "2", utf8_to_cp866("ИС-21"), utf8_to_cp866("Программирование"),
                  utf8_to_cp866("Петров П.П."),
                  {{3, utf8_to_cp866("Алгоритмы")}, {5, utf8_to_cp866("Системы")}},
                  {{1, utf8_to_cp866("Практика")}}};
  app::SheetStudent a = student(1, "АНДРЕЕВ", {{90, kMay10}, {0, kMay12}}, {5});
  a.patronymic = utf8_to_cp866("Петровна");
  a.exam = a.credit = a.final_grade = utf8_to_cp866("Отл");
  a.exam_percent = 90;
  a.credit_percent = 100;
  a.final_percent = 95;
  a.final_date = kMay20;
  app::SheetStudent g = student(4, "ГРОМОВА", {{0, 0}, {77, kMay10}}, {0});
  g.exam = g.final_grade = "+";
  g.credit = "-";
  g.exam_percent = g.final_percent = 100;
  g.final_date = kMay10;
  data.students = {a, student(3, "БОРИСОВА", {{0, 0}, {0, 0}}, {0}), g};
  app::SheetOptions options;
  options.print_ungraded = true;
  options.today_in_words = utf8_to_cp866("22 декабря 2026 года");
  const std::string heads =
      "№;Фамилия;Имя;Отчество;\"Алгоритмы, %\";\"Алгоритмы, дата\";\"Системы, %\";\"Системы, дата\";Практика;"
      "\"Экзамен, %\";Экзамен;\"Зачеты, %\";Зачеты;\"Итог, %\";Итог;Дата итога\r\n";
  EXPECT_EQ(support::csv_text(app::sheet_table(data, options)),
            "\xEF\xBB\xBF"
            "\"Школа №1; филиал\"\r\n"
            "Предмет;Информатика\r\n"
            "Курс;2;Группа;ИС-21\r\n"
            "Специальность;Программирование\r\n"
            "Зорнавитель;Петров П.П.\r\n"
            "На 22 декабря 2026 года\r\n"
            "\r\n" +
                heads +
                "1;АНДРЕЕВ;Анна;Петровна;90;2026-05-10;0;2026-05-12;5;90;Отл;100;Отл;95;Отл;2026-05-20\r\n"
                "3;БОРИСОВА;Анна;;;;;;;;;;;;;\r\n"
                "4;ГРОМОВА;Анна;;;;77;2026-05-10;;100;+;;-;100;+;2026-05-10\r\n");
  options.print_ungraded = false;
  EXPECT_EQ(app::sheet_table(data, options).size(), 8u + 2u) << "the ungraded left out as on the sheet";
}

class WriteSheetTable : public RecordsTest {
 protected:
  WriteSheetTable() {
    d_.serv_vars.VNAZV.put(d_.SERV, cp("Школа №1"));
    const int algorithms = add_topic("Алгоритмы");
    const int systems = add_topic("Системы счисления");
    informatics_ = add_subject({"Информатика", {{algorithms, 1}, {systems, 0}}, {{"Практика", 10, 1}}});
    // His slots in another order than the subject's topics: matched by topic code.
    add_student({"ВОЛКОВ", "Виктор", "Сергеевич", informatics_, {{systems, 60, kMay12}, {algorithms, 85, kMay10}}, {7}});
    add_student({"АНДРЕЕВ", "Андрей", "", informatics_});
    add_student({"ДМИТРИЕВ", "Дмитрий", "Ильич", add_subject({"Физика", {}})});
    app::SET_KAT_FILTER(informatics_);
    // The grades as a recalculation left them.
    read_student(1);
    d_.pers_vars.B.put(d_.PERS, cp("Отл"));
    d_.pers_vars.PE.put(d_.PERS, 85);
    d_.pers_vars.F.put(d_.PERS, cp("Хор"));
    d_.pers_vars.PI.put(d_.PERS, 77);
    d_.pers_vars.PDT.put(d_.PERS, kMay20);
    EXPECT_TRUE(db::PUTC_RECORD(d_.PERS));
  }

  std::filesystem::path table_file() const { return h.data_dir() / "ведомость 2.csv"; }
  void name_file(const std::string& utf8) { d_.serv_vars.VCF.put(d_.SERV, cp(utf8)); }

  int informatics_ = 0;
};

TEST_F(WriteSheetTable, WithoutASubjectOnlyTheWarning) {
  h.script().expect("Выберите (F4) предмет, по которому выводить ведомость").press("Enter");
  app::SET_KAT_FILTER(0);
  app::WRITE_SHEET_TABLE();
}

// The subject's students in the view's order with their results, opened by LibreOffice Calc
// where it is installed: names, per cents, scores and dates in their cells and of their kind.
TEST_F(WriteSheetTable, TheStudentsOfTheViewOpenInCalcWithEveryValueInItsCell) {
  name_file("  " + table_file().string() + " ");
  h.script().expect("Ведомость в таблицу (CSV)").press("Enter");
  h.script().expect("Выводить неаттестованных").press("Enter");
  h.script().expect("Данные выведены в файл").press("Enter");
  const std::uint16_t current = d_.PERS.NOWrecL;
  app::WRITE_SHEET_TABLE();
  EXPECT_EQ(d_.PERS.NOWrecL, current);
  EXPECT_EQ(d_.serv_vars.VCF.get(d_.SERV), cp(table_file().string())) << "the name kept trimmed";
  ASSERT_TRUE(std::filesystem::exists(table_file()));
  if (harness::soffice_program().empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  std::string error;
  const auto rows = harness::open_in_calc(table_file(), "9/44/59,34,76,1,,,false,false", "ru_RU.UTF-8", error);
  ASSERT_TRUE(rows) << error;
  ASSERT_EQ(rows->size(), 10u);
  const auto& heads = (*rows)[7];
  ASSERT_EQ(heads.size(), 16u);
  EXPECT_EQ(heads[4].text, "Алгоритмы, %");
  EXPECT_EQ(heads[7].text, "Системы счисления, дата");
  EXPECT_EQ(heads[8].text, "Практика");
  const auto& andreev = (*rows)[8];  // the view is in the order of names
  EXPECT_EQ(andreev[1].text, "АНДРЕЕВ");
  EXPECT_EQ(andreev.size(), 3u) << "nothing but his names";
  const auto& volkov = (*rows)[9];
  struct Cell {
    std::size_t at;
    std::string type, value;
  };
  for (const Cell& c : {Cell{0, "float", "2"}, Cell{1, "string", ""}, Cell{4, "float", "85"},
                        Cell{5, "date", "2026-05-10"}, Cell{6, "float", "60"}, Cell{7, "date", "2026-05-12"},
                        Cell{8, "float", "7"}, Cell{9, "float", "85"}, Cell{10, "string", ""}, Cell{11, "", ""},
                        Cell{12, "", ""}, Cell{13, "float", "77"}, Cell{14, "string", ""},
                        Cell{15, "date", "2026-05-20"}}) {
    SCOPED_TRACE(c.at);
    ASSERT_LT(c.at, volkov.size());
    EXPECT_EQ(volkov[c.at].type, c.type);
    EXPECT_EQ(volkov[c.at].value, c.value);
  }
  EXPECT_EQ(volkov[1].text, "ВОЛКОВ");
  EXPECT_EQ(volkov[3].text, "Сергеевич");
  EXPECT_EQ(volkov[10].text, "Отл");
  EXPECT_EQ(volkov[14].text, "Хор");
}

TEST_F(WriteSheetTable, ANameIsOfferedAndAnEmptyOneIsAskedFor) {
  h.script().expect("ведомость.csv").press("Home");
  for (int i = 0; i < 13; ++i) h.script().press("Del");
  h.script().press("Enter");
  h.script().expect("Введите имя файла").press("Enter");
  h.script().expect("Ведомость в таблицу (CSV)").press("Esc");
  app::WRITE_SHEET_TABLE();
  EXPECT_EQ(d_.serv_vars.VCF.get(d_.SERV), "");
}

TEST_F(WriteSheetTable, ARefusalGivenUpReturnsToTheForm) {
  name_file((h.data_dir() / "нет" / "v.csv").string());
  d_.serv_vars.VSD1.put(d_.SERV, kMay10);  // a bound: no question
  h.script().press("Enter").expect("Не записать файл").expect("(3) Маршрут не найден").press("Esc");
  h.script().expect("Ведомость в таблицу (CSV)").press("Esc");
  app::WRITE_SHEET_TABLE();
  EXPECT_FALSE(std::filesystem::exists(h.data_dir() / "нет"));
}

}  // namespace
}  // namespace app_test
