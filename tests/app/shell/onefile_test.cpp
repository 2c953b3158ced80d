// The one-file program of `make onefile`, run headless from a program directory that holds
// nothing but it and the launchers: its descriptors, forms and help come from inside it.
#include <gtest/gtest.h>

#include "support/appended_files.h"
#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

const fs::path kOneFileDir = ZUL_ONEFILE_DIR;
const std::set<std::string> kOneFileInstallation = {"Zul_MAIN.PRG", "mgrstart", "teststart"};

class OneFileProgram : public AppTest {
 protected:
  OneFileProgram() : program_(h.program_dir() / "onefile") {
    fs::create_directory(program_);
    for (const std::string& name : kOneFileInstallation) fs::copy_file(kOneFileDir / name, program_ / name);
    runtime_.program_path = cp(program_ / "Zul_MAIN.PRG");
  }
  const fs::path program_;
};

TEST_F(OneFileProgram, StartsWithItsDescriptorsFormsAndHelpInsideIt) {
  ASSERT_EQ(names_in(kOneFileDir), kOneFileInstallation);
  h.script()
      .expect_absent("ОШИБКА")
      .expect("Г Л А В Н О Е   М Е Н Ю")
      .press("F1")
      .expect("Главное меню - рабочее место преподавателя")
      .press("Esc")
      .press("Esc")
      .expect("Подтвердите выход")
      .press("Enter");
  EXPECT_EQ(run(args("LAMPOR")).exit_code, 0);
  EXPECT_NE(support::appended_files(), nullptr);
  EXPECT_EQ(names_in(program_), kOneFileInstallation);
  EXPECT_EQ(names_in(h.data_dir()), started_data_files(true));
}

// The installation of `make run` carries nothing: its program reads the files beside it.
TEST_F(OneFileProgram, InstalledProgramCarriesNoFiles) {
  EXPECT_FALSE(support::ATTACH_FILES(cp(fs::path(ZUL_PROGRAM_DIR) / "Zul_MAIN.PRG")));
  EXPECT_TRUE(support::ATTACH_FILES(cp(kOneFileDir / "Zul_MAIN.PRG")));
}

}  // namespace
}  // namespace app_test
