// The whole program on a data directory of one topic of one typed question ("Лена"), a
// subject with it, and students of that subject; for the tests that stop the program, cut its
// power or fill its disk at a chosen point of a student's test or a teacher's card, and then
// read back what the files hold. A child process (this test program again, on a child entry)
// runs the program on the parent's data directory (data_dir_of_parent).
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp866.h"
#include "platform/process.h"
#include "platform/spawn.h"
#include "tests/app/program_data_fixture.h"
#include "tests/harness/child_files.h"

namespace app_test {

class OneQuestionTest : public ProgramDataTest {
 protected:
  static std::string cp(const std::string& utf8) { return platform::utf8_to_cp866(utf8); }
  static constexpr const char* kDirVariable = "ZUL_ONE_QUESTION_DIR";

  // The topic "Реки" (RIVER.que), the subject "География" with it at weight 1, and students of
  // it named by the surnames (first name "Иван"); their codes.
  std::vector<int> make_data(const std::vector<std::string>& surnames) {
    std::vector<int> codes;
    with_databases([&](app::Databases& d) {
      topic_ = records_data::add_river_topic(d, dir());
      subject_ = records_data::add_subject(d, {"География", {{topic_, 1}}});
      for (const std::string& surname : surnames)
        codes.push_back(records_data::add_student(d, {surname, "Иван", "", subject_}));
    });
    return codes;
  }

  // The student's first topic slot as the file holds it now.
  SlotSpec stored_slot(int student) {
    SlotSpec slot;
    with_databases([&](app::Databases& d) {
      ASSERT_TRUE(db::GET_RECORD(d.PERS, records_data::position_of(d.PERS, student)));
      slot = {d.pers_vars.PTC[0].get(d.PERS), d.pers_vars.PTR[0].get(d.PERS), d.pers_vars.PTD[0].get(d.PERS)};
    });
    return slot;
  }
  std::filesystem::path protocol(int student) const {
    char name[32];
    std::snprintf(name, sizeof name, "%04d-%02d.PRT", student, topic_);
    return dir() / name;
  }

  // The data directory: the parent's in a child, the harness's own in the parent.
  std::filesystem::path dir() const {
    const std::string given = harness::env_text(kDirVariable);
    return given.empty() ? h.data_dir() : std::filesystem::path(given);
  }
  bool in_child() const { return !harness::env_text(kDirVariable).empty(); }
  // The program run on dir() with the mode key.
  app::ProgramEnd run_on_dir(const std::string& key) { return run({key, "*", dir().string()}); }

  // This test program again on the child entry (a test's full name), on this data directory,
  // with these settings added to its environment.
  platform::ChildProcess start_child(const std::string& entry,
                                     const std::vector<std::pair<std::string, std::string>>& env = {}) {
    const std::string self = platform::cp866_to_utf8(platform::own_program_path(nullptr));
    platform::ChildProcess child;
    platform::SpawnOptions options;
    options.set_env = {{kDirVariable, dir().string()}};
    options.set_env.insert(options.set_env.end(), env.begin(), env.end());
    EXPECT_EQ(child.start({self, "--gtest_filter=" + entry}, options), 0);
    return child;
  }

  int topic_ = 0, subject_ = 0;
};

}  // namespace app_test
