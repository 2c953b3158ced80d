// The application's databases without the whole program: a harness whose program directory
// holds the installed descriptors and forms (found through the program's own file there), and
// the program's state (app/shell/program_state.h) on it with the session on the harness's
// directories. The test opens the files (app::open_application_databases); they are closed at
// its end.
#pragma once

#include <filesystem>

#include <gtest/gtest.h>

#include "app/databases.h"
#include "app/records/records_state.h"
#include "app/session.h"
#include "app/shell/program_state.h"
#include "db/open.h"
#include "platform/cp866.h"
#include "support/runtime.h"
#include "tests/harness/harness.h"

namespace app_test {

class DatabasesTest : public ::testing::Test {
 protected:
  DatabasesTest() {
    namespace fs = std::filesystem;
    h.runtime().file_mode = 0x42;
    h.runtime().program_path = platform::utf8_to_cp866((h.program_dir() / "Zul_MAIN.PRG").string());
    for (const auto& e : fs::directory_iterator(ZUL_PROGRAM_DIR)) {
      const std::string ext = e.path().extension().string();
      if (ext == ".DEF" || ext == ".TBL") fs::copy_file(e.path(), h.program_dir() / e.path().filename());
    }
    s_.program_dir = platform::utf8_to_cp866(h.program_dir().string()) + "/";
    s_.data_dir = platform::utf8_to_cp866(h.data_dir().string()) + "/";
  }
  ~DatabasesTest() override { db::CLOSE_ALL(); }

  harness::Harness h;
  app::ProgramState program_;
  app::Session& s_ = program_.session();
  db::Registry& registry_ = program_.registry();
  app::Databases& d_ = program_.databases();
  app::RecordsState& records_ = program_.records_state();
};

}  // namespace app_test
