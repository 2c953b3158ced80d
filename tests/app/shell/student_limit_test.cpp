// The students' limit as the data directory's setting (PERS.LIM): read at start-up and held
// by every place that adds students, told when it is not a limit, and judged by the check.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "app/records/students/student_limit.h"
#include "app/shell/data_check.h"
#include "tests/app/program_data_fixture.h"

namespace app_test {
namespace {

struct LimitLine {
  const char* line;
  std::optional<int> limit;
};

TEST(StudentLimit, TheFirstLineGivesALimitWithinTheEnginesBound) {
  const LimitLine cases[] = {{"16380", 16380},
                             {" 5000 ", 5000},
                             {"1", 1},
                             {"0", std::nullopt},
                             {"16381", std::nullopt},
                             {"", std::nullopt},
                             {"5 000", std::nullopt},
                             {"-5", std::nullopt},
                             {"100000", std::nullopt},
                             {"5000 студентов", std::nullopt}};
  for (const LimitLine& c : cases)
    EXPECT_EQ(app::student_limit_of(cp(std::string(c.line))), c.limit) << c.line;
}

class StudentLimitProgram : public ProgramDataTest {
 protected:
  // Three students of one subject.
  void make_school() {
    with_databases([](app::Databases& d) {
      records_data::add_topic(d, "Алгебра");
      records_data::add_subject(d, {"Математика", {{1, 1}}});
      for (const char* name : {"ИВАНОВ", "ПЕТРОВ", "СИДОРОВ"})
        records_data::add_student(d, {name, "", "", 1});
    });
  }
  void set_limit(const std::string& line) { std::ofstream(h.data_dir() / "PERS.LIM") << cp(line) << "\r\n"; }
  void students_list() {
    h.script().expect("Г Л А В Н О Е   М Е Н Ю").press("Down").press("Down").press("Down").press("Enter");
  }
  void leave() { h.script().press("Esc").expect("Подтвердите выход").press("Enter"); }
};

TEST_F(StudentLimitProgram, AtTheDirectorysLimitNoStudentIsAdded) {
  make_school();
  set_limit("3");
  students_list();
  h.script().expect("С п и с о к   с т у д е н т о в (3)").press("F3").expect("БОЛЬШЕ СТУДЕНТОВ НЕЛЬЗЯ");
  h.script().press("Enter").press("Esc");
  leave();
  EXPECT_EQ(run(args("LAMPOR")).exit_code, 0);
}

TEST_F(StudentLimitProgram, AboveTheDefaultTheCardTakesANewStudent) {
  make_school();
  set_limit("4");
  students_list();
  h.script().press("F3").type("Яковлев").press("F4").expect("Выберите предмет").press("Enter").press("F2");
  h.script().expect("С п и с о к   с т у д е н т о в (4)").press("F3").expect("БОЛЬШЕ СТУДЕНТОВ НЕЛЬЗЯ");
  h.script().press("Enter").press("Esc");
  leave();
  EXPECT_EQ(run(args("LAMPOR")).exit_code, 0);
}

// Another station's teacher raises the limit and adds students beyond the old one while this
// station runs: reading the list afresh takes them, and holds the new limit.
TEST_F(StudentLimitProgram, ALimitRaisedMeanwhileHoldsWhenTheListIsReadAfresh) {
  make_school();
  set_limit("3");
  students_list();
  h.script().expect("С п и с о к   с т у д е н т о в (3)").act([&] {
    set_limit("5");
    std::ifstream in(h.data_dir() / "PERS.DAT", std::ios::binary);
    const std::string records{std::istreambuf_iterator<char>(in), {}};
    std::ofstream(h.data_dir() / "PERS.DAT", std::ios::binary | std::ios::app)
        << records.substr(0, 2 * records.size() / 3);  // two more students
  });
  h.script().press("F2").expect("С п и с о к   с т у д е н т о в (5)");
  h.script().press("F3").expect("БОЛЬШЕ СТУДЕНТОВ НЕЛЬЗЯ").press("Enter").press("Esc");
  leave();
  EXPECT_EQ(run(args("LAMPOR")).exit_code, 0);
}

// More students than the limit: the start-up refuses the file as the engine refuses it,
// the check says what stands against it.
TEST_F(StudentLimitProgram, AFileAboveTheLimitIsRefusedAtStartAndNamedByTheCheck) {
  make_school();
  set_limit("2");
  const app::Findings found = app::check_data_directory(cp(h.program_dir()) + "/", cp(h.data_dir()) + "/");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].file, "PERS.DAT");
  EXPECT_EQ(platform::cp866_to_utf8(found[0].what), "в файле 3 записи, а программа открывает не больше 2");
  h.script().expect("ОШИБКА").expect("PERS 3 апп. записи - много !").press("Enter");
  EXPECT_EQ(run(args("DUNKEL")).exit_code, 0);
}

TEST_F(StudentLimitProgram, ALineThatIsNoLimitIsToldAndTheDefaultTaken) {
  make_school();
  set_limit("много");
  const app::Findings found = app::check_data_directory(cp(h.program_dir()) + "/", cp(h.data_dir()) + "/");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].file, "PERS.LIM");
  h.script()
      .expect("ПРЕДУПРЕЖДЕНИЕ")
      .expect("не предел студентов: \"много\"")
      .expect("Нужно число от 1 до 16380. Принят предел 1000.")
      .press("Enter");
  h.script().expect("Выберите студента для тестирования.").press("Esc");
  h.script().expect("Подтвердите выход").press("Left").press("Left").press("Enter");
  EXPECT_EQ(run(args("DUNKEL")).exit_code, 0);
}

}  // namespace
}  // namespace app_test
