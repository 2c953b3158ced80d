// The launchers and the main program as installed, on a real terminal: the start-up, the
// manager's lock between two processes, and what stays on the screen after each way out.
#include <gtest/gtest.h>

#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

using tmux_test::file_text;
using tmux_test::quote;
using tmux_test::wait_until;

const std::string kTitle = "\"ЗОРНАВИТЕЛЬ\" V1.0";
const std::string kTwoManagers = "Кажется, кто-то уже работает с данными";

using StartupE2E = InstallationTest;

TEST_F(StartupE2E, SecondManagerIsWarnedAndNoLeavesTheDataAlone) {
  start("first", launcher("mgrstart"));
  // A screen that is still blank lacks the banner too, so the flag file is awaited first as proof
  // that the program has started.
  ASSERT_TRUE(wait_until([&] { return fs::exists(data_ / "MNG.FLG"); })) << screen("first");
  ASSERT_TRUE(wait_until([&] { return screen("first").find(kTitle) == std::string::npos; }))
      << screen("first");
  // Planted only after the first manager has finished starting, so that its own start-up cannot
  // remove the file.
  std::ofstream(data_ / "RECALC.FLG") << "x";

  start("second", launcher("mgrstart"));
  ASSERT_TRUE(shows("second", kTwoManagers)) << screen("second");
  EXPECT_TRUE(shows("second", "Продолжать ?"));
  keys("second", "Enter");  // "Нет"
  EXPECT_EQ(exit_status("second"), 0) << screen("second");
  EXPECT_NE(screen("second").find(kTitle), std::string::npos) << "the banner stays readable";
  EXPECT_TRUE(fs::exists(data_ / "RECALC.FLG")) << "the second manager went no further";

  // A testing station beside the manager is not asked.
  start("station", launcher("teststart"));
  ASSERT_TRUE(shows("station", "Выберите студента для тестирования.")) << screen("station");
  keys("station", "Escape");
  ASSERT_TRUE(shows("station", "Подтвердите выход")) << screen("station");
  EXPECT_EQ(screen("station").find(kTwoManagers), std::string::npos);
  keys("station", "Enter");
  EXPECT_EQ(exit_status("station"), 0);

  // The first manager leaves through the confirmed exit; its lock goes with it.
  keys("first", "F9");
  ASSERT_TRUE(shows("first", "Подтвердите выход")) << screen("first");
  keys("first", "Enter");
  // Waiting for the exit status also keeps the third manager from starting while the first still
  // holds the lock.
  EXPECT_EQ(exit_status("first"), 0) << screen("first");

  start("third", launcher("mgrstart"));
  // The file's removal shows that this manager went on past the point where the second one
  // stopped.
  ASSERT_TRUE(wait_until([&] { return !fs::exists(data_ / "RECALC.FLG"); })) << screen("third");
  EXPECT_EQ(screen("third").find(kTwoManagers), std::string::npos) << screen("third");
  keys("third", "Escape");
  ASSERT_TRUE(shows("third", "Подтвердите выход")) << screen("third");
  keys("third", "Enter");
  EXPECT_EQ(exit_status("third"), 0);
}

TEST_F(StartupE2E, CtrlBreakLeavesItsReasonAndTheLauncherSees256) {
  start("m", launcher("mgrstart"));
  ASSERT_TRUE(wait_until([&] { return fs::exists(data_ / "MNG.FLG"); })) << screen("m");
  ASSERT_TRUE(wait_until([&] { return screen("m").find(kTitle) == std::string::npos; })) << screen("m");
  keys("m", "C-c");
  ASSERT_TRUE(shows("m", "Ошибка 256 загрузки")) << screen("m");
  const std::string left = screen("m");
  EXPECT_NE(left.find("Программа прервана по Ctrl-Break"), std::string::npos) << left;
  EXPECT_NE(left.find(kTitle), std::string::npos) << left;
  // The reason must stand above the banner. The check before this one is needed, because a missing
  // banner gives npos, the largest value, and the comparison would still hold.
  EXPECT_LT(left.find("Ctrl-Break"), left.find(kTitle)) << left;
  keys("m", "Enter");
  // This is the launcher's own exit status, after Enter has closed its message about code 256.
  EXPECT_EQ(exit_status("m"), 0);
}

TEST_F(StartupE2E, TerminationRequestEndsThroughTheExitRoutine) {
  const fs::path pid_file = dir_ / "main.pid";
  // The shell writes its own process number and then exec puts the main program in its place under
  // that number. Without exec the signal would reach the shell instead. "$0" is the program's path
  // and "$@" its arguments.
  start("t", "sh -c 'echo $$ > " + pid_file.string() + "; exec \"$0\" \"$@\"' " +
                 quote((program_dir() / "Zul_MAIN.PRG").string()) + " DUNKEL '*' " + quote(data_.string()));
  ASSERT_TRUE(shows("t", "Выберите студента для тестирования.")) << screen("t");
  const int pid = std::atoi(file_text(pid_file).c_str());
  // atoi gives 0 for an empty file, and kill with 0 would signal the whole process group, the test
  // included.
  ASSERT_GT(pid, 0);
  ASSERT_EQ(std::system(("kill -TERM " + std::to_string(pid)).c_str()), 0);
  // No launcher stands between here, so 0 is the program's own status: it ended by a normal exit,
  // not by the signal.
  EXPECT_EQ(exit_status("t"), 0) << screen("t");
  const std::string left = screen("t");
  EXPECT_NE(left.find(kTitle), std::string::npos) << left;
  EXPECT_EQ(left.find("Ctrl-Break"), std::string::npos) << left;
}

TEST_F(StartupE2E, MainProgramAloneRefusesACallWithoutItsKey) {
  start("bare", quote((program_dir() / "Zul_MAIN.PRG").string()) + " NOKEY '*' " + quote(data_.string()));
  ASSERT_TRUE(shows("bare", "НЕДОПУСТИМЫЙ ВЫЗОВ")) << screen("bare");
  keys("bare", "Enter");
  EXPECT_EQ(exit_status("bare"), 0);
  // The refusal has to come before any data file is created.
  EXPECT_TRUE(fs::is_empty(data_));
}

}  // namespace
}  // namespace e2e
