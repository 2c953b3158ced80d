// The main program's start-up and its ways out, whole, on the headless harness.
#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/file_access.h"
#include "support/locking.h"
#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

constexpr const char* kInvalidCall = "НЕДОПУСТИМЫЙ ВЫЗОВ";
constexpr const char* kConfirmExit = "Подтвердите выход";
constexpr const char* kTwoManagers = "Кажется, кто-то уже работает с данными";
constexpr const char* kTitle = "\"ЗОРНАВИТЕЛЬ\" V1.0";

struct InvalidCall {
  const char* name;
  std::vector<std::string> params;
};

class InvalidCallTest : public AppTest, public ::testing::WithParamInterface<InvalidCall> {};

TEST_P(InvalidCallTest, IsFatalBeforeAnyFileIsTouched) {
  h.environment().vars["ZUL"] = cp(h.data_dir());
  h.script().expect("ОШИБКА").expect(kInvalidCall).press("Enter");
  const std::set<std::string> installed = names_in(h.program_dir());
  const app::ProgramEnd end = run(GetParam().params);
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_FALSE(end.stopped_by_break);
  EXPECT_TRUE(names_in(h.data_dir()).empty());
  EXPECT_EQ(names_in(h.program_dir()), installed);
  // The exit routine was not installed yet: no banner.
  EXPECT_EQ(after_exit(), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, InvalidCallTest,
                         ::testing::Values(InvalidCall{"NoParameters", {}},
                                           InvalidCall{"WrongKey", {"LAMPO", "*"}},
                                           InvalidCall{"EmptyKey", {"", "*"}},
                                           InvalidCall{"KeyWithBlank", {"DUNKEL ", "*"}},
                                           InvalidCall{"CyrillicKey", {"ДУНКЕЛЬ", "*"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, ManagerKeyInLowerCaseStartsTheManager) {
  h.script().press("Esc").expect(kConfirmExit).press("Enter");
  const app::ProgramEnd end = run(args("lampor"));
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_EQ(names_in(h.data_dir()), started_data_files(true));
  EXPECT_EQ(count_of(after_exit(), kTitle), 1) << after_exit();
}

TEST_F(AppTest, TestingKeyInMixedCaseStartsTheTestingLoopUnderTheBanner) {
  // The testing loop: the students list until the exit is confirmed.
  h.script().expect("Выберите студента для тестирования.").press("Esc");
  h.script().expect(kConfirmExit).press("Esc");
  h.script().expect("Выберите студента для тестирования.").press("Esc");
  h.script().expect(kConfirmExit).press("Left").press("Left").press("Enter");
  const app::ProgramEnd end = run(args("DunKel"));
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_EQ(names_in(h.data_dir()), started_data_files(false));
  EXPECT_FALSE(h.script().last_frame().blink) << "16 background colours while it runs";
  EXPECT_TRUE(h.screen().blink) << "blinking back on at the end";
  EXPECT_TRUE(h.toolkit().CLEAR_ON_TYPE && h.toolkit().STAY_IN_FIELD) << "the editors' start-up settings";
}

TEST_F(AppTest, ModeKeysAreTheSettings) {
  h.environment().vars["ZUL_TESTING_KEY"] = "Secret";
  h.script().press("Esc").expect(kConfirmExit).press("Enter");
  EXPECT_EQ(run(args("SECRET")).exit_code, 0);
  EXPECT_EQ(names_in(h.data_dir()), started_data_files(false));

  h.script().expect(kInvalidCall).press("Enter");
  run(args("DUNKEL"));
}

TEST_F(AppTest, AnUnknownSettingIsReportedAtStartAndTheProgramGoesOn) {
  h.environment().vars["ZUL_COLORS"] = "bogus";
  h.script()
      .expect("ПРЕДУПРЕЖДЕНИЕ")
      .expect("Непонятное значение переменной ZUL_COLORS=bogus (можно: 16, 8, mono)")
      .press("Enter")
      .press("Esc")
      .expect(kConfirmExit)
      .press("Enter");
  EXPECT_EQ(run(args("DUNKEL")).exit_code, 0);
  EXPECT_TRUE(h.toolkit().adapter.colour) << "the default: colours";
}

TEST_F(AppTest, ManagerLeavesOnlyAfterAConfirmedExit) {
  h.script().press("F9").expect(kConfirmExit).press("Right").press("Enter");  // "Нет"
  h.script().press("Esc").expect(kConfirmExit).press("Esc");                  // Esc is "Нет"
  h.script().press("Esc").expect(kConfirmExit).type("д");
  EXPECT_EQ(run(args("LAMPOR")).exit_code, 0);
}

// Where test.FLG is made tells which data directory the program took.
struct DataDirCase {
  const char* name;
  const char* zul;    // nullptr: unset
  int params;         // 2: key and "*"; 3: and the data directory "param"
  const char* where;  // "zul", "param" or "program"
};

class DataDirTest : public AppTest, public ::testing::WithParamInterface<DataDirCase> {};

TEST_P(DataDirTest, TestFlagLandsInTheChosenDirectory) {
  const DataDirCase& c = GetParam();
  const fs::path root = h.data_dir();
  fs::create_directory(root / "Zul dir");
  fs::create_directory(root / "Param dir");
  if (c.zul)
    h.environment().vars["ZUL"] =
        cp(std::string(c.zul) == "zul" ? "  " + (root / "Zul dir").string() + " " : c.zul);
  std::vector<std::string> params{"DUNKEL", "*"};
  if (c.params == 3) params.push_back((root / "Param dir").string());
  h.script().press("Esc").expect(kConfirmExit).press("Enter");
  run(params);
  const fs::path expected = std::string(c.where) == "zul"     ? root / "Zul dir"
                            : std::string(c.where) == "param" ? root / "Param dir"
                                                              : h.program_dir();
  EXPECT_TRUE(fs::exists(expected / "test.FLG")) << expected;
  int flags = 0;
  for (const fs::path& d : {root / "Zul dir", root / "Param dir", h.program_dir()})
    flags += fs::exists(d / "test.FLG");
  EXPECT_EQ(flags, 1);
}

INSTANTIATE_TEST_SUITE_P(Sources, DataDirTest,
                         ::testing::Values(DataDirCase{"FromZulTrimmed", "zul", 2, "zul"},
                                           DataDirCase{"ParameterThreeBeforeZul", "zul", 3, "param"},
                                           DataDirCase{"ProgramDirWithoutZul", nullptr, 2, "program"},
                                           DataDirCase{"ProgramDirWhenZulIsBlank", "   ", 2, "program"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, DataDirectoryKeepsItsCaseAndCyrillicName) {
  // A lower-case Cyrillic directory beside an upper-case one: upper-casing would pick the other.
  const fs::path lower = h.data_dir() / "данные";
  const fs::path upper = h.data_dir() / "ДАННЫЕ";
  fs::create_directory(lower);
  fs::create_directory(upper);
  h.script().press("Esc").expect(kConfirmExit).press("Enter");
  run({"DUNKEL", "*", lower.string()});
  EXPECT_TRUE(fs::exists(lower / "test.FLG"));
  EXPECT_FALSE(fs::exists(upper / "test.FLG"));
}

TEST_F(AppTest, StartupSignalFilesAreGoneAfterStart) {
  touch(h.data_dir() / "RECALC.FLG");
  touch(h.data_dir() / "ZERON.FLG");
  h.script().press("Esc").expect(kConfirmExit).press("Enter");
  run(args("DUNKEL"));
  EXPECT_EQ(names_in(h.data_dir()), started_data_files(false));
}

// Another manager's handle holding MNG.FLG whole: OFD locks conflict between handles of one
// process as between processes.
class SecondManagerTest : public AppTest {
 protected:
  void hold_manager_flag() {
    const std::string name = cp(h.data_dir() / "MNG.FLG");
    ASSERT_TRUE(support::CREATE_EMPTY_FILE(cp(h.data_dir() / "test.FLG")));
    ASSERT_TRUE(support::CREATE_EMPTY_FILE(name));
    ASSERT_TRUE(support::TRY_RESET_FILE(other_, name, 1));
    ASSERT_TRUE(support::LOCK_WHOLE(other_));
  }
  support::DosFile other_;
};

TEST_F(SecondManagerTest, NoLeavesWithoutTouchingData) {
  hold_manager_flag();
  touch(h.data_dir() / "RECALC.FLG");
  const auto before = names_in(h.data_dir());
  h.script()
      .expect(kTwoManagers)
      .expect("в разделе")
      .expect(h.data_dir().string() + "/")
      .expect("Совместная работа опасна.");
  h.script().expect("Продолжать ?").press("Enter");  // "Нет" is the default
  const app::ProgramEnd end = run(args("LAMPOR"));
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_EQ(names_in(h.data_dir()), before) << "RECALC.FLG stays for the next start";
  EXPECT_EQ(count_of(after_exit(), kTitle), 1);
}

TEST_F(SecondManagerTest, YesGoesOnWithoutTheLock) {
  hold_manager_flag();
  touch(h.data_dir() / "RECALC.FLG");
  h.script().expect(kTwoManagers).type("Д");
  h.script().press("Esc").expect(kConfirmExit).press("Enter");
  run(args("LAMPOR"));
  EXPECT_FALSE(fs::exists(h.data_dir() / "RECALC.FLG"));
  // The first manager's lock was never touched.
  support::UNLOCK_FILE(other_);
  EXPECT_FALSE(other_.lock_record().held());
}

TEST_F(SecondManagerTest, TestingStationIsNotAsked) {
  hold_manager_flag();
  h.script().expect_absent(kTwoManagers).press("Esc").expect(kConfirmExit).press("Enter");
  run(args("DUNKEL"));
}

TEST_F(AppTest, CtrlBreakEndsThroughTheExitRoutineWithItsReason) {
  h.script().interrupt();
  const app::ProgramEnd end = run(args("LAMPOR"));
  EXPECT_TRUE(end.stopped_by_break);
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_TRUE(h.screen_has("Программа прервана по Ctrl-Break")) << h.dump();
  const std::string shown = after_exit();
  EXPECT_NE(shown.find("Программа прервана по Ctrl-Break"), std::string::npos) << shown;
  EXPECT_EQ(count_of(shown, kTitle), 1) << shown;
  EXPECT_LT(shown.find("Ctrl-Break"), shown.find(kTitle)) << "the reason above the banner";
}

// At a testing station Ctrl-Break is Esc: the list asks to confirm the exit, the question
// takes it as "Нет", and only a confirmed exit ends the program, normally.
TEST_F(AppTest, CtrlBreakAtATestingStationIsEscape) {
  h.script().expect("Выберите студента для тестирования.").interrupt();
  h.script().expect(kConfirmExit).interrupt();
  h.script().expect("Выберите студента для тестирования.").expect_absent(kConfirmExit).interrupt();
  h.script().expect(kConfirmExit).press("Enter");
  const app::ProgramEnd end = run(args("DUNKEL"));
  EXPECT_FALSE(end.stopped_by_break);
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_EQ(after_exit().find("Ctrl-Break"), std::string::npos) << after_exit();
}

TEST_F(AppTest, TerminationRequestEndsNormally) {
  h.script().interrupt(platform::Interrupt::terminate);
  const app::ProgramEnd end = run(args("LAMPOR"));
  EXPECT_FALSE(end.stopped_by_break);
  EXPECT_EQ(end.exit_code, 0);
  const std::string shown = after_exit();
  EXPECT_EQ(count_of(shown, kTitle), 1) << shown;
  EXPECT_EQ(shown.find("Ctrl-Break"), std::string::npos);
}

TEST_F(AppTest, FatalErrorAfterTheStartEndsThroughTheExitRoutine) {
  // MNG.FLG cannot be opened or made (a directory has its name).
  fs::create_directory(h.data_dir() / "MNG.FLG");
  h.script().expect("ОШИБКА").expect("(5) Отказано в доступе").press("Enter");
  const app::ProgramEnd end = run(args("LAMPOR"));
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_FALSE(end.stopped_by_break);
  EXPECT_EQ(count_of(after_exit(), kTitle), 1);
  // test.FLG was held open and its lock is free now.
  support::DosFile test_flag;
  ASSERT_TRUE(support::TRY_RESET_FILE(test_flag, cp(h.data_dir() / "test.FLG"), 1));
  EXPECT_TRUE(support::LOCK_WHOLE(test_flag));
}

TEST_F(AppTest, MissingHelpFileIsFatalDuringLoading) {
  fs::remove(h.program_dir() / "help-ats.frt");
  h.script().expect("ОШИБКА").expect("HELP_UT.INIHELP: Ошибка #2 открытия").press("Enter");
  const app::ProgramEnd end = run(args("LAMPOR"));
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_EQ(count_of(after_exit(), kTitle), 1);
}

TEST_F(AppTest, RunTimeErrorIsReportedWithItsNumber) {
  // A fault inside the program: the first key wait of the manager's screen throws.
  auto source = h.toolkit().interrupt_source;
  int waits = 0;
  h.toolkit().interrupt_source = [&]() -> platform::Interrupt {
    if (++waits == 1) throw std::out_of_range("index");
    return source();
  };
  const app::ProgramEnd end = run(args("LAMPOR"));
  EXPECT_EQ(end.exit_code, 0);
  const std::string shown = after_exit();
  EXPECT_NE(shown.find("Ошибка (201) Ошибка границ"), std::string::npos) << shown;
  EXPECT_NE(shown.find("По адресу 0000:0000"), std::string::npos) << shown;
  EXPECT_EQ(count_of(shown, kTitle), 1);
}

TEST_F(AppTest, RunTimeErrorBeforeTheExitRoutineReturnsItsNumber) {
  h.toolkit().interrupt_source = []() -> platform::Interrupt { throw std::bad_alloc(); };
  // The invalid call's box waits first: the fault comes there, before any file.
  const app::ProgramEnd end = run({});
  EXPECT_EQ(end.exit_code, 203);
  EXPECT_EQ(after_exit(), "");
}

}  // namespace
}  // namespace app_test
