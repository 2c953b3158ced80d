// The closed installation of tools/install-closed.sh with real accounts: the real program run
// under setpriv as a student and as a teacher (numeric users and groups, so that the machine's
// accounts stay untouched), on a real terminal; and a program directory its user cannot write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

using tmux_test::quote;

constexpr const char* kLab = "60101";
constexpr const char* kTeachers = "60102";
const std::string kStudent = "setpriv --reuid=60201 --regid=60201 --clear-groups ";
const std::string kTeacher = std::string("setpriv --reuid=60202 --regid=60202 --groups=") + kTeachers + " ";
const std::string kStation = "Выберите студента для тестирования.";
const std::string kManagerRefused = "Режим менеджера - только для преподавателей";
const std::string kMainMenuHelp = "Главное меню - рабочее место преподавателя";

const fs::path kSourceDir = fs::path(ZUL_FIXTURES_DIR) / ".." / "..";

// A directory tree every account may walk: the scratch directory opened to all.
class AccountsTest : public TmuxTest {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to install and to run as other accounts";
    if (std::system("command -v setpriv >/dev/null 2>&1") != 0) GTEST_SKIP() << "setpriv is not installed";
    TmuxTest::SetUp();
    if (IsSkipped()) return;
    fs::permissions(dir_, fs::perms(0755));
  }
  // The demo data directory at `target`, made by the project's tool.
  static void make_demo_data(const fs::path& target) {
    const std::string command = quote(std::string(ZUL_BINARY_DIR) + "/tools/demo_data") + " " +
                                quote((kSourceDir / "data" / "demo").string()) + " " + quote(ZUL_PROGRAM_DIR) +
                                " " + quote(target.string()) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // The command's exit status when run as that account.
  static int status_as(const std::string& account, const std::string& command) {
    return std::system((account + command + " >/dev/null 2>&1").c_str());
  }
  // The pane's command: the program on that account, its environment as given.
  static std::string as(const std::string& account, const std::string& command, const std::string& env = "") {
    return (env.empty() ? "" : "env " + env + " ") + account + command;
  }
};

// The closed installation of the built program, with the demo data as its data directory.
class ClosedInstallationE2E : public AccountsTest {
 protected:
  void SetUp() override {
    AccountsTest::SetUp();
    if (IsSkipped()) return;
    prefix_ = dir_ / "opt" / "zul";
    data_ = dir_ / "srv" / "data";
    make_demo_data(data_);
    const std::string install = quote((kSourceDir / "tools" / "install-closed.sh").string()) + " " +
                                quote(ZUL_PROGRAM_DIR) + " " + quote(prefix_.string()) + " " +
                                quote(data_.string()) + " " + kLab + " " + kTeachers + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;
  }
  std::string program(const std::string& params) const {
    return quote((prefix_ / "Zul_MAIN.PRG").string()) + " " + params;
  }
  std::string launcher(const char* which) const {
    return quote((prefix_ / which).string()) + " " + quote(data_.string());
  }
  std::string on_data() const { return quote(data_.string()); }
  // Leaves the testing station through its question.
  void leave_station(const std::string& pane) {
    ASSERT_TRUE(shows(pane, kStation)) << screen(pane);
    keys(pane, "Escape");
    ASSERT_TRUE(shows(pane, "Подтвердите выход")) << screen(pane);
    keys(pane, "Enter");
    EXPECT_EQ(exit_status(pane), 0) << screen(pane);
  }

  fs::path prefix_, data_;
};

TEST_F(ClosedInstallationE2E, AStudentReadsNoneOfTheDataAndWritesNothingOfTheProgram) {
  for (const char* name : {"ALGO.que", "PERS.DAT", "QLS.DAT", "0001-01.PRT"}) {
    ASSERT_TRUE(fs::exists(data_ / name)) << name;
    EXPECT_NE(status_as(kStudent, "cat " + quote((data_ / name).string())), 0) << name;
    EXPECT_NE(status_as(kTeacher, "cat " + quote((data_ / name).string())), 0)
        << name << ": a teacher too works through the program";
  }
  EXPECT_NE(status_as(kStudent, "ls " + on_data()), 0);
  EXPECT_NE(status_as(kStudent, "touch " + quote((prefix_ / "x").string())), 0);
  EXPECT_NE(status_as(kStudent, "sh -c " + quote("echo >> " + quote((prefix_ / "zul.conf").string()))), 0);
  struct stat st {};
  ASSERT_EQ(::stat((prefix_ / "Zul_MAIN.PRG").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(std::to_string(st.st_gid), kLab);
  EXPECT_EQ(st.st_mode & 07777, 02755u);
}

TEST_F(ClosedInstallationE2E, AStudentGetsNoManagerByAnyCommandLineOrEnvironment) {
  // The manager's key: told, and the testing station.
  start("key", as(kStudent, program("LAMPOR '*' " + on_data())));
  ASSERT_TRUE(shows("key", kManagerRefused)) << screen("key");
  keys("key", "Enter");
  leave_station("key");
  EXPECT_FALSE(fs::exists(data_ / "MNG.FLG"));

  // The launcher of the manager: the same.
  start("mgr", as(kStudent, launcher("mgrstart")));
  ASSERT_TRUE(shows("mgr", kManagerRefused)) << screen("mgr");
  keys("mgr", "Enter");
  leave_station("mgr");

  // A key of his own in the variable: no such key.
  start("env", as(kStudent, program("HACK '*' " + on_data()), "ZUL_MANAGER_KEY=HACK"));
  ASSERT_TRUE(shows("env", "НЕДОПУСТИМЫЙ ВЫЗОВ")) << screen("env");
  keys("env", "Enter");
  EXPECT_EQ(exit_status("env"), 0);

  // The proof-reading option: told, and the station as usual.
  start("proof", as(kStudent, program("DUNKEL P " + on_data())));
  ASSERT_TRUE(shows("proof", "Режим проверки тем - только для преподавателей")) << screen("proof");
  keys("proof", "Enter");
  leave_station("proof");

  // Another data directory (his own copy, with his own questions): never opened.
  const fs::path own = dir_ / "home" / "student";
  fs::create_directories(own);
  ASSERT_EQ(::chown(own.c_str(), 60201, 60201), 0);
  start("own", as(kStudent, program("DUNKEL '*' " + quote(own.string())), "ZUL=" + own.string()));
  ASSERT_TRUE(shows("own", "не обслуживается")) << screen("own");
  keys("own", "Enter");
  EXPECT_EQ(exit_status("own"), 0);
  EXPECT_TRUE(fs::is_empty(own));

  // The program through a link of his, beside an installation file of his own making: the
  // program knows its own file, and that file's installation.
  fs::create_symlink(prefix_ / "Zul_MAIN.PRG", own / "Zul_MAIN.PRG");
  std::ofstream(own / "zul.conf") << "ZUL=" << own.string() << "\nZUL_TEACHERS=60201\n";
  start("link", as(kStudent, quote((own / "Zul_MAIN.PRG").string()) + " LAMPOR '*' " + quote(own.string())));
  ASSERT_TRUE(shows("link", "не обслуживается")) << screen("link");
  keys("link", "Enter");
  EXPECT_EQ(exit_status("link"), 0);
}

TEST_F(ClosedInstallationE2E, ATeacherWorksAsBeforeAndItsNewFilesStayTheLabGroups) {
  start("t", as(kTeacher, launcher("mgrstart")));
  ASSERT_TRUE(tmux_test::wait_until([&] { return fs::exists(data_ / "MNG.FLG"); })) << screen("t");
  ASSERT_TRUE(shows("t", "Учащиеся")) << screen("t");
  EXPECT_EQ(screen("t").find(kManagerRefused), std::string::npos);
  keys("t", "F1");  // the help of a directory he cannot write
  ASSERT_TRUE(shows("t", kMainMenuHelp)) << screen("t");
  keys("t", "F9");
  keys("t", "F9");
  ASSERT_TRUE(shows("t", "Подтвердите выход")) << screen("t");
  keys("t", "Enter");
  EXPECT_EQ(exit_status("t"), 0) << screen("t");

  struct stat st {};
  ASSERT_EQ(::stat((data_ / "MNG.FLG").c_str(), &st), 0);
  EXPECT_EQ(std::to_string(st.st_gid), kLab);
  EXPECT_EQ(st.st_mode & 0777, 0660u) << "every station writes it, nobody else reads it";
  EXPECT_NE(status_as(kStudent, "cat " + quote((data_ / "MNG.FLG").string())), 0);

  // The proof-reading option is his.
  start("p", as(kTeacher, program("DUNKEL P " + on_data())));
  leave_station("p");
  EXPECT_EQ(screen("p").find("Режим проверки тем"), std::string::npos);
}

// Fault of old: the help files were opened for writing, and a program directory its user
// cannot write did not start. Both forms of the program, on an open installation.
TEST_F(AccountsTest, AReadOnlyProgramDirectoryStartsAndShowsHelp) {
  for (const char* built : {ZUL_PROGRAM_DIR, ZUL_ONEFILE_DIR}) {
    SCOPED_TRACE(built);
    const fs::path program = dir_ / fs::path(built).filename();
    fs::create_directory(program);
    fs::permissions(program, fs::perms(0755));
    for (const auto& e : fs::directory_iterator(built)) {
      if (!e.is_regular_file()) continue;
      fs::copy_file(e.path(), program / e.path().filename());
      const bool runs = (e.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
      fs::permissions(program / e.path().filename(), fs::perms(runs ? 0755 : 0644));
    }
    const fs::path data = dir_ / (fs::path(built).filename().string() + "-data");
    fs::create_directory(data);
    ASSERT_EQ(::chown(data.c_str(), 60201, 60201), 0);
    const std::string pane = fs::path(built).filename().string();
    start(pane, as(kStudent, quote((program / "mgrstart").string()) + " " + quote(data.string())));
    ASSERT_TRUE(shows(pane, "Учащиеся")) << screen(pane);
    keys(pane, "F1");
    ASSERT_TRUE(shows(pane, kMainMenuHelp)) << screen(pane);
    keys(pane, "F9");
    keys(pane, "F9");
    ASSERT_TRUE(shows(pane, "Подтвердите выход")) << screen(pane);
    keys(pane, "Enter");
    EXPECT_EQ(exit_status(pane), 0) << screen(pane);
    EXPECT_NE(status_as(kStudent, "touch " + quote((program / "x").string())), 0) << "the directory is not his";
  }
}

}  // namespace
}  // namespace e2e
