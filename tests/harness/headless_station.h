// A workstation of the application without a terminal: what the program sets up before its
// first screen (a machine of test implementations around the given console, memory, toolkit,
// run time with the shared file mode, the session in a mode on a program and a data
// directory, the engine) with test.FLG and the application's files open. For the child
// processes of multi-station tests and for the benchmarks; header-only, so that a benchmark
// needs no test library.
#pragma once

#include <memory>
#include <string>

#include "app/databases.h"
#include "app/session.h"
#include "app/shell/open_databases.h"
#include "app/workstation_flags.h"
#include "db/open.h"
#include "db/registry.h"
#include "platform/platform.h"
#include "support/memory.h"
#include "support/runtime.h"
#include "ui/toolkit.h"

namespace harness {

struct HeadlessStation {
  // program_dir, data_dir: CP866, each ending in its separator.
  HeadlessStation(std::unique_ptr<platform::Console> console, app::Mode mode, const std::string& program_dir,
                  const std::string& data_dir)
      : machine(platform::make_headless_platform(std::move(console))),
        platform_scope(*machine),
        toolkit(*machine, memory) {
    runtime.file_mode = 0x42;
    s.mode = mode;
    s.program_dir = program_dir;
    s.data_dir = data_dir;
    app::open_flag_file(s.test_flag, s.data_dir, app::kTestFlagName);
    app::open_application_databases(s, d);
  }
  ~HeadlessStation() { db::CLOSE_ALL(); }
  HeadlessStation(const HeadlessStation&) = delete;
  HeadlessStation& operator=(const HeadlessStation&) = delete;

  std::unique_ptr<platform::Platform> machine;
  platform::PlatformScope platform_scope;
  support::MemoryBudget memory{64u << 20};
  support::MemoryScope memory_scope{memory};
  ui::Toolkit toolkit;
  ui::ToolkitScope toolkit_scope{toolkit};
  support::Runtime runtime;
  support::RuntimeScope runtime_scope{runtime};
  app::Session s;
  app::SessionScope session_scope{s};
  db::Registry registry;
  db::RegistryScope registry_scope{registry};
  app::Databases d;
  app::DatabasesScope databases_scope{d};
};

}  // namespace harness
