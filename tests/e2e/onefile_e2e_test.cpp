// The one-file program of `make onefile` on a real terminal, copied into a directory where
// nothing stands beside it but its launchers.
#include <gtest/gtest.h>

#include <set>

#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

using tmux_test::quote;

// The test copies these three files into an empty program directory, runs the manager on an empty
// data directory, opens and closes the help, and leaves through the confirmed exit. The same set
// is both the list to copy and the content expected afterwards, so a file left beside the program
// fails the test.
const std::set<std::string> kOneFileInstallation = {"Zul_MAIN.PRG", "mgrstart", "teststart"};

std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

class OneFileE2E : public TmuxTest {};

TEST_F(OneFileE2E, StartsWithOnlyItsLaunchersBesideIt) {
  const fs::path program = dir_ / "zul";
  const fs::path data = dir_ / "data";
  fs::create_directory(program);
  fs::create_directory(data);
  for (const std::string& name : kOneFileInstallation)
    fs::copy_file(fs::path(ZUL_ONEFILE_DIR) / name, program / name);

  start("m", quote((program / "mgrstart").string()) + " " + quote(data.string()));
  ASSERT_TRUE(shows("m", "Г Л А В Н О Е   М Е Н Ю")) << screen("m");
  // No help file was copied, so the text has to come from the program itself.
  keys("m", "F1");
  ASSERT_TRUE(shows("m", "Главное меню - рабочее место преподавателя")) << screen("m");
  keys("m", "Escape");
  // The help must be gone before the next Escape, which is meant for the main menu.
  ASSERT_TRUE(tmux_test::wait_until([&] {
    return screen("m").find("рабочее место преподавателя") == std::string::npos;
  })) << screen("m");
  keys("m", "Escape");
  ASSERT_TRUE(shows("m", "Подтвердите выход")) << screen("m");
  keys("m", "Enter");
  EXPECT_EQ(exit_status("m"), 0) << screen("m");
  EXPECT_EQ(screen("m").find("ОШИБКА"), std::string::npos) << screen("m");
  EXPECT_EQ(names_in(program), kOneFileInstallation);
  // The data files belong in the directory given to the launcher, not beside the program.
  EXPECT_TRUE(fs::exists(data / "PERS.DAT"));
}

}  // namespace
}  // namespace e2e
