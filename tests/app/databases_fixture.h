// The application's databases without the whole program: a harness whose program directory
// holds the installed descriptors and forms (found through the program's own file there), a
// session on the harness's directories, and an empty registry and Databases installed. The
// test opens the files (app::open_application_databases); they are closed at its end.
#pragma once

#include <filesystem>

#include <gtest/gtest.h>

#include "app/databases.h"
#include "app/session.h"
#include "db/open.h"
#include "db/registry.h"
#include "platform/cp866.h"
#include "support/runtime.h"
#include "tests/harness/harness.h"

namespace app_test {

class DatabasesTest : public ::testing::Test {
 protected:
  DatabasesTest()
      : runtime_scope_(runtime_), session_scope_(s_), registry_scope_(registry_), databases_scope_(d_) {
    namespace fs = std::filesystem;
    runtime_.file_mode = 0x42;
    runtime_.program_path = platform::utf8_to_cp866((h.program_dir() / "Zul_MAIN.PRG").string());
    for (const auto& e : fs::directory_iterator(ZUL_PROGRAM_DIR)) {
      const std::string ext = e.path().extension().string();
      if (ext == ".DEF" || ext == ".TBL") fs::copy_file(e.path(), h.program_dir() / e.path().filename());
    }
    s_.program_dir = platform::utf8_to_cp866(h.program_dir().string()) + "/";
    s_.data_dir = platform::utf8_to_cp866(h.data_dir().string()) + "/";
  }
  ~DatabasesTest() override { db::CLOSE_ALL(); }

  harness::Harness h;
  support::Runtime runtime_;
  support::RuntimeScope runtime_scope_;
  app::Session s_;
  app::SessionScope session_scope_;
  db::Registry registry_;
  db::RegistryScope registry_scope_;
  app::Databases d_;
  app::DatabasesScope databases_scope_;
};

}  // namespace app_test
