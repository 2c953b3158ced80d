// The main program in a closed installation: what its user may do is decided by his group,
// and it serves the installation's data directories alone, whatever the command line and the
// environment say.
#include <gtest/gtest.h>

#include "app/shell/station_rights.h"
#include "platform/installation.h"
#include "platform/platform.h"
#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

constexpr const char* kConfirmExit = "Подтвердите выход";
constexpr const char* kStation = "Выберите студента для тестирования.";
constexpr const char* kManagerRefused = "Режим менеджера - только для преподавателей";
constexpr const char* kProofRefused = "Режим проверки тем - только для преподавателей";

TEST(GrantedRights, TheTeachersAloneGetTheManagerAndTheProofReading) {
  const struct {
    app::Mode asked;
    bool proof_asked, teacher;
    app::Mode mode;
    bool proof;
    std::size_t refusals;
  } cases[] = {
      {app::Mode::manager, false, true, app::Mode::manager, false, 0},
      {app::Mode::testing, true, true, app::Mode::testing, true, 0},
      {app::Mode::manager, true, true, app::Mode::manager, true, 0},
      {app::Mode::testing, false, false, app::Mode::testing, false, 0},
      {app::Mode::manager, false, false, app::Mode::testing, false, 1},
      {app::Mode::testing, true, false, app::Mode::testing, false, 1},
      {app::Mode::manager, true, false, app::Mode::testing, false, 2},
  };
  for (const auto& c : cases) {
    const app::GrantedRights g = app::granted_rights(c.asked, c.proof_asked, c.teacher);
    const std::string row = "asked " + std::to_string(static_cast<int>(c.asked)) + " proof " +
                            std::to_string(c.proof_asked) + " teacher " + std::to_string(c.teacher);
    EXPECT_EQ(g.mode, c.mode) << row;
    EXPECT_EQ(g.proof_reading, c.proof) << row;
    EXPECT_EQ(g.refusals.size(), c.refusals) << row;
  }
}

TEST(ServedDataDirectory, AnySpellingOfAServedDirectoryAndNothingElse) {
  harness::ScratchDir scratch("zul-served-");
  const fs::path root = fs::canonical(scratch.path());
  fs::create_directories(root / "srv" / "data");
  fs::create_directories(root / "srv" / "other");
  fs::create_directories(root / "home" / "student");
  fs::create_directory_symlink(root / "srv" / "data", root / "home" / "student" / "link");
  fs::create_directory_symlink(root / "srv" / "other", root / "srv" / "data" / "inner");
  const std::vector<std::string> served{cp(root / "srv" / "data")};
  const std::string expected = cp(root / "srv" / "data") + "/";
  const struct {
    fs::path given;
    bool served;
  } cases[] = {
      {root / "srv" / "data", true},
      {root / "srv" / "data" / "", true},
      {root / "srv" / "other" / ".." / "data", true},
      {root / "home" / "student" / "link", true},
      {root / "srv" / "other", false},
      {root / "srv" / "data" / "..", false},
      {root / "srv" / "data" / "inner", false},  // a link inside leads elsewhere
      {root / "srv" / "data" / "missing", false},
      {root / "home" / "student", false},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> dir = app::served_data_directory(cp(c.given), served);
    EXPECT_EQ(dir.has_value(), c.served) << c.given;
    if (dir) {
      EXPECT_EQ(*dir, expected) << c.given;
    }
  }
}

class ClosedInstallationTest : public AppTest {
 protected:
  // The installation serves the harness's data directory; the user is a teacher or not.
  void install(bool teacher, const std::string& more = "") {
    platform::Installation inst;
    inst.file = platform::parse_installation_file("ZUL=" + h.data_dir().string() + "\n" + more);
    ASSERT_TRUE(inst.file.errors.empty());
    inst.runner_is_teacher = teacher;
    h.machine().installation = inst;
    h.machine().environment = platform::make_installed_environment(inst.file, std::move(h.machine().environment));
  }
};

TEST_F(ClosedInstallationTest, AStudentAskingForTheManagerGetsTheTestingStation) {
  install(false);
  h.script().expect("ПРЕДУПРЕЖДЕНИЕ").expect(kManagerRefused).press("Enter");
  h.script().expect(kStation).press("Esc").expect(kConfirmExit).press("Enter");
  EXPECT_EQ(run(args("LAMPOR")).exit_code, 0);
  EXPECT_EQ(names_in(h.data_dir()), started_data_files(false)) << "no manager's lock";
}

TEST_F(ClosedInstallationTest, TheEnvironmentChangesNoKeyTheFileSetsThem) {
  install(false, "ZUL_TESTING_KEY=Station7\n");
  h.environment().vars["ZUL_MANAGER_KEY"] = "HACK";
  h.environment().vars["ZUL_TESTING_KEY"] = "HACK";
  h.script().expect("НЕДОПУСТИМЫЙ ВЫЗОВ").press("Enter");
  run(args("HACK"));
  EXPECT_TRUE(names_in(h.data_dir()).empty());

  h.script().expect(kStation).press("Esc").expect(kConfirmExit).press("Enter");
  EXPECT_EQ(run(args("STATION7")).exit_code, 0);
}

TEST_F(ClosedInstallationTest, AStudentAskingForProofReadingIsToldAndTestsAsUsual) {
  install(false);
  h.script().expect(kProofRefused).press("Enter");
  h.script().expect(kStation).press("Esc").expect(kConfirmExit).press("Enter");
  run({"DUNKEL", "P", h.data_dir().string()});
}

TEST_F(ClosedInstallationTest, ATeacherGetsWhatHeAsks) {
  install(true);
  h.script().expect_absent(kManagerRefused).expect("Темы").press("Esc").expect(kConfirmExit).press("Enter");
  EXPECT_EQ(run(args("LAMPOR")).exit_code, 0);
  EXPECT_EQ(names_in(h.data_dir()), started_data_files(true));
}

TEST_F(ClosedInstallationTest, ADataDirectoryTheInstallationDoesNotServeIsNeverOpened) {
  install(true);
  const fs::path elsewhere = h.data_dir().parent_path() / "elsewhere";
  fs::create_directory(elsewhere);
  h.script().expect("ОШИБКА").expect("не обслуживается").press("Enter");
  run({"LAMPOR", "*", elsewhere.string()});
  EXPECT_TRUE(names_in(elsewhere).empty());
  EXPECT_TRUE(names_in(h.data_dir()).empty());
}

TEST_F(ClosedInstallationTest, WithoutADirectoryTheInstallationsOwnNotTheVariable) {
  install(false);
  const fs::path elsewhere = h.data_dir().parent_path() / "elsewhere";
  fs::create_directory(elsewhere);
  h.environment().vars["ZUL"] = cp(elsewhere);
  h.script().expect(kStation).press("Esc").expect(kConfirmExit).press("Enter");
  run({"DUNKEL", "*"});
  EXPECT_TRUE(names_in(elsewhere).empty());
  EXPECT_EQ(names_in(h.data_dir()), started_data_files(false));
}

}  // namespace
}  // namespace app_test
