// A damaged data directory under the whole manager: the start-up tells what the check finds,
// the damage is left as it is (a garbage grade scale is not replaced, a record of an unknown
// mark is not taken by a new student, an empty topics file costs no subject its topics while
// the subjects are browsed); and the check as the installed tool zulcheck, by its exit codes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/spawn.h"
#include "tests/app/program_data_fixture.h"
#include "tests/harness/scratch_dir.h"

namespace app_test {
namespace {

using Bytes = std::vector<char>;

constexpr const char* kNotice = "Проверка данных: найдены повреждения";
constexpr int kStudentRecord = 135;

Bytes read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
void write_bytes(const fs::path& p, const Bytes& b) {
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(b.data(), static_cast<std::streamsize>(b.size()));
}

class DamagedData : public ProgramDataTest {
 protected:
  // Topics Алгебра (1), Геометрия (2); subjects Математика (1) and Черчение (2) with both;
  // three students of Математика with results and grades.
  void make_school() {
    with_databases([](app::Databases& d) {
      records_data::add_topic(d, "Алгебра");
      records_data::add_topic(d, "Геометрия");
      records_data::add_subject(d, {"Математика", {{1, 2}, {2, 3}}});
      records_data::add_subject(d, {"Черчение", {{2}, {1}}});
      records_data::add_student(d, {"ИВАНОВ", "Иван", "Иванович", 1, {{1, 80, 1}, {2, 90, 1}}, {}, "Отл"});
      records_data::add_student(d, {"ПЕТРОВ", "Пётр", "Петрович", 1, {{1, 60, 1}, {2, 70, 1}}, {}, "Уд"});
      records_data::add_student(d, {"ЯКОВЛЕВ", "Яков", "Яковлевич", 1});
    });
  }
  fs::path data(const std::string& name) const { return h.data_dir() / name; }
  void leave_main_menu() { h.script().press("Esc").expect("Подтвердите выход").press("Enter"); }
};

TEST_F(DamagedData, ACutAndAMarkedStudentsFileAreToldAtStartAndTheMarkedRecordIsNotTaken) {
  make_school();
  Bytes pers = read_bytes(data("PERS.DAT"));
  pers[kStudentRecord] = 'A';  // ПЕТРОВ, record 2
  pers.resize(pers.size() - 10);
  write_bytes(data("PERS.DAT"), pers);
  const Bytes marked(pers.begin() + kStudentRecord, pers.begin() + 2 * kStudentRecord);

  auto& s = h.script();
  s.expect(kNotice)
      .expect("PERS.DAT: длина файла (395 байт) не кратна длине записи (135 байт):")
      .expect("PERS.DAT: у записи 2 неизвестная отметка в первом байте (не 0 и не 1):")
      .press("Esc");
  // A new student, as the teacher adds one.
  s.expect("Г Л А В Н О Е   М Е Н Ю").press("Down").press("Down").press("Down").press("Enter");
  s.expect("С п и с о к   с т у д е н т о в (1)").press("F3").type("Сидоров");
  s.press("F4").expect("Выберите предмет").press("Enter").press("F2");
  s.expect("С п и с о к   с т у д е н т о в (2)").expect("СИДОРОВ").press("Esc");
  leave_main_menu();
  EXPECT_EQ(run(args("LAMPOR")).exit_code, 0);

  pers = read_bytes(data("PERS.DAT"));
  ASSERT_GE(pers.size(), 3u * kStudentRecord);
  EXPECT_EQ(Bytes(pers.begin() + kStudentRecord, pers.begin() + 2 * kStudentRecord), marked)
      << "the damaged record is left for its repair";
  with_databases([](app::Databases& d) {
    ASSERT_EQ(d.PERS.NUMRECL, 2);
    ASSERT_TRUE(db::GET_RECORD(d.PERS, 2));
    EXPECT_EQ(records_data::utf(d.pers_vars.P3.get(d.PERS)), "СИДОРОВ");
    EXPECT_EQ(d.PERS.HREC, 3u);
  });
}

TEST_F(DamagedData, AGarbageGradeScaleIsToldAtStartAndLeftAsItIs) {
  const Bytes garbage(23, 0x55);
  write_bytes(data("OC.DAT"), garbage);
  h.script()
      .expect(kNotice)
      .expect("OC.DAT: из таблицы оценок не прочитано ни одной оценки: стандартная шкала")
      .press("Enter");
  leave_main_menu();
  EXPECT_EQ(run(args("LAMPOR")).exit_code, 0);
  EXPECT_EQ(read_bytes(data("OC.DAT")), garbage);
}

TEST_F(DamagedData, AnEmptyTopicsFileCostsNoSubjectItsTopicsNorAStudentHisGradesWhenTheSubjectsAreBrowsed) {
  make_school();
  write_bytes(data("QLS.DAT"), {});
  const Bytes subjects = read_bytes(data("KAT.DAT")), students = read_bytes(data("PERS.DAT"));
  constexpr const char* kLost = "Тем этого предмета нет в файле тем";

  auto& s = h.script();
  s.expect(kNotice).expect("QLS.DAT (коды 1, 2): они не показываются").press("Esc");
  s.expect("Г Л А В Н О Е   М Е Н Ю").press("Down").press("Down").press("Enter");
  s.expect("С П И С О К   П Р Е Д М Е Т О В").press("Enter").expect(kLost).press("Enter");
  s.expect("Назначенные темы :0").press("PgDn").expect(kLost).press("Enter");
  s.expect("Черчение").press("Esc");
  s.expect("С П И С О К   П Р Е Д М Е Т О В").press("Down").press("Enter").expect(kLost).press("Enter");
  s.press("F7").expect(kLost).press("Enter").press("Esc").press("Esc");
  leave_main_menu();
  EXPECT_EQ(run(args("LAMPOR")).exit_code, 0);
  EXPECT_EQ(read_bytes(data("KAT.DAT")), subjects);
  EXPECT_EQ(read_bytes(data("PERS.DAT")), students);
}

// A card form loaded at start-up that is empty is told by its file, at a testing station too
// (which shows no notice), and the program goes on.
TEST_F(DamagedData, AnEmptyCardFormIsToldWhereItIsLoaded) {
  write_bytes(h.program_dir() / "ED_hP2.TBL", {});
  h.script()
      .expect("ПРЕДУПРЕЖДЕНИЕ")
      .expect("ED_hP2.TBL испорчен: пустой файл")
      .expect("формы. Переустановите программу: этот файл входит в её поставку.")
      .press("Enter");
  h.script()
      .expect("Выберите студента для тестирования.")
      .press("Esc")
      .expect("Подтвердите выход")
      .press("Enter");
  EXPECT_EQ(run(args("DUNKEL")).exit_code, 0);
}

// A sound directory starts without the notice.
TEST_F(DamagedData, ASoundDirectoryStartsWithoutANotice) {
  make_school();
  h.script().expect("Г Л А В Н О Е   М Е Н Ю").expect_absent(kNotice);
  leave_main_menu();
  EXPECT_EQ(run(args("LAMPOR")).exit_code, 0);
}

// The installed tool, run as the user runs it.
class ZulCheckTool : public ::testing::Test {
 protected:
  static platform::CaptureResult zulcheck(const std::vector<std::string>& args) {
    std::vector<std::string> argv{std::string(ZUL_PROGRAM_DIR) + "/zulcheck"};
    argv.insert(argv.end(), args.begin(), args.end());
    return platform::run_and_capture(argv, {}, "", std::chrono::seconds(30));
  }
  harness::ScratchDir dir_{"zul-zulcheck-"};
};

TEST_F(ZulCheckTool, ExitsWith0WhenCleanWith1WhenSomethingIsFoundAnd2WithoutADirectory) {
  const std::string dir = dir_.path().string();
  platform::CaptureResult r = zulcheck({dir});
  EXPECT_EQ(r.exit.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Повреждений не найдено."), std::string::npos) << r.out;

  std::ofstream(dir_.path() / "0007-01.PRT") << "protocol\r\n";
  std::ofstream(dir_.path() / "PERS.JRN") << "ZJR1";
  r = zulcheck({dir});
  EXPECT_EQ(r.exit.code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("*.PRT: протоколы 0007-01.PRT: их студентов нет в PERS.DAT.\n    Что делать: "),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("PERS.JRN: журнал файла PERS.DAT, которого нет."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Найдено: 2."), std::string::npos) << r.out;

  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{}, {dir, dir}, {(dir_.path() / "0007-01.PRT").string()}}) {
    r = zulcheck(wrong);
    EXPECT_EQ(r.exit.code, 2) << r.out << r.err;
    EXPECT_TRUE(r.exit.exited);
  }
}

}  // namespace
}  // namespace app_test
