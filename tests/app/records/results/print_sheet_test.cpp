// Printing the examination sheet: the form, the question, the printout into a file compared
// whole with its fixture, the stops.
#include "app/records/results/print_sheet.h"
#include "app/records/results/protocol_view.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/records/students/student_filter.h"
#include "platform/signals.h"
#include "support/dates.h"
#include "support/print.h"
#include "tests/app/records_fixture.h"

namespace app_test {
namespace {

const std::uint16_t kMay10 = support::PACK_DATE(10, 5, 26);
const std::uint16_t kMay20 = support::PACK_DATE(20, 5, 26);

// The students' grades as the sheet prints them (UTF-8 texts).
struct Grades {
  std::string exam, credit, final_grade;
  int final_percent = 0;
  std::uint16_t final_date = 0;
};

class PrintSheet : public RecordsTest {
 protected:
  PrintSheet() {
    d_.serv_vars.VNAZV.put(d_.SERV, cp("Школа №1"));
    physics_ = add_subject({"Физика", {}});
    informatics_ = add_subject({"Информатика", {}});
    add({"ВОЛКОВ", "Виктор", "Сергеевич", informatics_}, {"Хор", "Хор", "Хор", 70, kMay20});
    add({"АНДРЕЕВ", "Андрей", "Петрович", informatics_}, {"Отл", "+", "Отл", 90, kMay10});
    add({"БОРИСОВА", "Анна", "", informatics_}, {});
    add({"ГРОМОВ", "Глеб", "Ильич", informatics_}, {"+", "-", "+", 100, kMay10});
    add({"ДМИТРИЕВ", "Дмитрий", "Ильич", physics_}, {"Уд", "Уд", "Уд", 55, kMay10});
    EXPECT_TRUE(db::GET_RECORD(d_.KAT, records_data::position_of(d_.KAT, informatics_)));
    d_.kat_vars.KKURS.put(d_.KAT, "2");
    d_.kat_vars.KGR.put(d_.KAT, cp("ИС-21"));
    d_.kat_vars.KSPEC.put(d_.KAT, cp("Программирование"));
    d_.kat_vars.KEXAM.put(d_.KAT, cp("Петров П.П."));
    EXPECT_TRUE(db::PUTC_RECORD(d_.KAT));
    app::SET_KAT_FILTER(informatics_);
  }

  void add(const StudentSpec& s, const Grades& g) {
    read_student(add_student(s));
    const app::PersVars& v = d_.pers_vars;
    v.B.put(d_.PERS, cp(g.exam));
    v.D.put(d_.PERS, cp(g.credit));
    v.F.put(d_.PERS, cp(g.final_grade));
    v.PI.put(d_.PERS, g.final_percent);
    v.PDT.put(d_.PERS, g.final_date);
    ASSERT_TRUE(db::PUTC_RECORD(d_.PERS));
  }

  // Dates and the output file in SERV, as the form shows them.
  void options(const std::string& file, std::uint16_t from, std::uint16_t to) {
    d_.serv_vars.VSF.put(d_.SERV, cp(file));
    d_.serv_vars.VSD1.put(d_.SERV, from);
    d_.serv_vars.VSD2.put(d_.SERV, to);
  }
  std::filesystem::path sheet_file() const { return h.data_dir() / "sheet.txt"; }
  std::string sheet() const { return bytes_of(sheet_file()); }

  std::string bytes_of(const std::filesystem::path& p) const {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  support::PrintOutput& print_ = program_.print_output();
  int physics_ = 0, informatics_ = 0;
};

TEST_F(PrintSheet, WithoutASubjectOnlyTheWarning) {
  h.script().expect("Выберите (F4) предмет, по которому печатать ведомость").press("Enter");
  app::SET_KAT_FILTER(0);
  app::PRINT_SHEET();
}

TEST_F(PrintSheet, TheWholeSheetIntoAFileAsItsFixture) {
  options("  " + sheet_file().string() + "  ", 0, 0);
  h.script().expect("Печать экзаменационной ведомости").press("Enter");
  h.script().expect("Печатать неаттестованных").press("Enter");
  h.script().expect("Данные выведены в файл").press("Enter");
  const std::uint16_t current = d_.PERS.NOWrecL;
  app::PRINT_SHEET();
  EXPECT_EQ(sheet(), bytes_of(std::filesystem::path(ZUL_FIXTURES_DIR) / "sheet" / "informatics.txt"));
  // The name was taken trimmed, and kept so.
  EXPECT_EQ(d_.serv_vars.VSF.get(d_.SERV), cp(sheet_file().string()));
  EXPECT_EQ(d_.PERS.NOWrecL, current);  // the list's current record is as it was
}

TEST_F(PrintSheet, UngradedLeftOutWhenTheAnswerIsNo) {
  options(sheet_file().string(), 0, 0);
  h.script().press("Enter").expect("Печатать неаттестованных").press("Right").press("Enter").press("Enter");
  app::PRINT_SHEET();
  const std::string s = sheet();
  EXPECT_EQ(s.find("БОРИСОВА"), std::string::npos);
  EXPECT_EQ(s.find("Не аттестовано"), std::string::npos);
  EXPECT_NE(s.find(" 4. │ ГРОМОВ"), std::string::npos);
}

TEST_F(PrintSheet, ARangeAsksNothingAndLeavesOutTheUngraded) {
  options(sheet_file().string(), kMay10, kMay10);
  h.script().press("Enter").expect_absent("Печатать неаттестованных").press("Enter");
  app::PRINT_SHEET();
  const std::string s = sheet();
  EXPECT_NE(s.find(" 1. │ АНДРЕЕВ"), std::string::npos);
  EXPECT_NE(s.find(" 4. │ ГРОМОВ"), std::string::npos);
  EXPECT_EQ(s.find("ВОЛКОВ"), std::string::npos);
  EXPECT_EQ(s.find("БОРИСОВА"), std::string::npos);
  EXPECT_NE(s.find("10.05.26" + std::string(39, ' ') + "Итого оценок:"), std::string::npos);
}

TEST_F(PrintSheet, NoControlByteOfTheNameOrTheRecordsReachesTheFile) {
  // A terminal showing the file would clear itself and ring: the escape, the bell and the
  // backspaces each become a blank in their place.
  d_.serv_vars.VNAZV.put(d_.SERV, cp("Школа\x1b[2J №1\x07"));
  read_student(add_student({"ЖУКОВ\b\b", "Иван\x1b]0;x\x07", "", informatics_}));
  options(sheet_file().string(), 0, 0);
  h.script().press("Enter").expect("Печатать неаттестованных").press("Enter").press("Enter");
  app::PRINT_SHEET();
  const std::string s = sheet();
  ASSERT_FALSE(s.empty());
  for (std::size_t at = 0; at < s.size(); ++at) {
    const unsigned char c = static_cast<unsigned char>(s[at]);
    if (c == '\r' || c == '\n') continue;
    ASSERT_FALSE(c < 0x20 || c == 0x7F) << "byte " << int(c) << " at " << at;
  }
  EXPECT_NE(s.find("Школа [2J №1 "), std::string::npos);
  EXPECT_NE(s.find("ЖУКОВ   Иван ]0;x "), std::string::npos);
}

// A sheet file that meets the file-size limit is a printing error the user is asked about,
// as a full disk is; the program is not ended by the kernel's signal for it.
TEST_F(PrintSheet, AFileSizeLimitIsAPrintingErrorNotTheEnd) {
  options(sheet_file().string(), 0, 0);
  EXPECT_EXIT(
      {
        platform::install_signal_handlers();
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t was = limit.rlim_cur;
        limit.rlim_cur = 300;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        h.script().press("Enter").expect("Печатать неаттестованных").press("Enter");
        h.script().expect("Ошибка печати").press("Right").press("Enter");
        app::PRINT_SHEET();
        limit.rlim_cur = was;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::fprintf(stderr, "stopped at %ju bytes, %zu steps left",
                     static_cast<std::uintmax_t>(std::filesystem::file_size(sheet_file())),
                     h.script().steps_left());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "stopped at 300 bytes, 0 steps left");
}

TEST_F(PrintSheet, EscOnTheFormPrintsNothing) {
  options(sheet_file().string(), 0, 0);
  h.script().press("Esc");
  app::PRINT_SHEET();
  EXPECT_FALSE(std::filesystem::exists(sheet_file()));
}

TEST_F(PrintSheet, AFileThatCannotBeCreatedKeepsTheFormOpen) {
  options((h.data_dir() / "no-such-dir" / "sheet.txt").string(), kMay10, 0);
  h.script().press("Enter").expect("Не открыть для вывода файл").press("Right").press("Enter");
  h.script().expect("Печать экзаменационной ведомости").press("Esc");
  app::PRINT_SHEET();
}

TEST_F(PrintSheet, EscDuringThePrintoutStopsItWithoutTheMessage) {
  options(sheet_file().string(), kMay10, 0);
  h.script().press("Enter").type_ahead("\x1b");
  h.script().expect("Печать приостановлена").press("Right").press("Enter");
  app::PRINT_SHEET();
  // Stopped before its first line: the file was closed with nothing in it, and no box said
  // that the data were written.
  EXPECT_EQ(sheet(), "");
  EXPECT_EQ(h.script().steps_left(), 0u);
}

// A protocol printed after the sheet went to a file goes to a file of its own beside it,
// named after the protocol: the sheet stays whole.
TEST_F(PrintSheet, AProtocolPrintedAfterTheSheetKeepsTheSheet) {
  options(sheet_file().string(), kMay10, 0);
  h.script().press("Enter").expect("Данные выведены в файл").press("Enter");
  app::PRINT_SHEET();
  const std::string printed_sheet = sheet();
  ASSERT_NE(printed_sheet.find("По предмету Информатика"), std::string::npos);

  write_data_file("0003-07.PRT", {"ИВАНОВ Иван", "Реки 22 декабря 2026 года"});
  const std::filesystem::path own = h.data_dir() / "0003-07.txt";
  h.script().expect("Протокол тестирования").press("F7");
  h.script().expect("Данные выведены в файл").expect("0003-07.txt").press("Enter").press("Esc");
  app::VIEW_PROTOCOL(cp((h.data_dir() / "0003-07.PRT").string()));
  EXPECT_EQ(sheet(), printed_sheet);
  EXPECT_EQ(bytes_of(own), "\r\nПротокол тестирования\r\nИВАНОВ Иван\r\nРеки 22 декабря 2026 года\r\n");
  // The next report without a form of its own still follows the sheet's choice.
  EXPECT_TRUE(print_.to_file);
  EXPECT_EQ(print_.file_name, cp(sheet_file().string()));
}

// The sheet's file is the one the user named: a link there leads where he meant it to. The
// protocol's own file beside it is named by the program: a link planted in its place is
// refused by its name and what it points to stays as it was.
TEST_F(PrintSheet, AFileTheUserNamedIsFollowedTheProtocolsOwnFileIsNot) {
  const std::filesystem::path outside = h.data_dir().parent_path() / "outside.txt";
  std::ofstream(outside) << "keep";
  const std::filesystem::path chosen = h.data_dir().parent_path() / "chosen.txt";
  std::filesystem::create_symlink(chosen, sheet_file());
  options(sheet_file().string(), kMay10, 0);
  h.script().press("Enter").expect("Данные выведены в файл").press("Enter");
  app::PRINT_SHEET();
  EXPECT_NE(bytes_of(chosen).find("По предмету Информатика"), std::string::npos);

  write_data_file("0003-07.PRT", {"ИВАНОВ Иван"});
  std::filesystem::create_symlink(outside, h.data_dir() / "0003-07.txt");
  h.script().expect("Протокол тестирования").press("F7");
  h.script().expect("Не открыть для вывода файл").expect("0003-07.txt").press("Right").press("Enter");
  h.script().press("Esc");
  app::VIEW_PROTOCOL(cp((h.data_dir() / "0003-07.PRT").string()));
  EXPECT_EQ(bytes_of(outside), "keep");
  EXPECT_EQ(print_.file_named_by, platform::NamedBy::user);  // the form's choice, given back
}

}  // namespace
}  // namespace app_test
