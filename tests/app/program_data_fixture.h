// The whole program run headless (AppTest) on a data directory that the test first fills
// through the application's own files, and reads back afterwards (with_databases).
#pragma once

#include "app/databases.h"
#include "app/session.h"
#include "app/shell/open_databases.h"
#include "app/shell/program_state.h"
#include "db/open.h"
#include "tests/app/app_fixture.h"
#include "tests/app/records_fixture.h"

namespace app_test {

class ProgramDataTest : public AppTest {
 protected:
  // The databases of the data directory open for the scope of `work(d)`, as the program
  // opens them, in a state of the program of their own (the program itself is not running
  // meanwhile).
  template <class Work>
  void with_databases(Work work) {
    app::ProgramState program;
    app::Session& s = program.session();
    s.program_dir = cp(h.program_dir()) + "/";
    s.data_dir = cp(h.data_dir()) + "/";
    runtime_.file_mode = 0x42;
    app::open_application_databases(s, program.databases());
    work(program.databases());
    db::CLOSE_ALL();
  }
};

}  // namespace app_test
