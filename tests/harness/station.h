// The process-wide objects of one workstation, for whole-application work outside the
// program's own start (the tests' child stations, the benchmarks): a platform of fakes with
// the console given, the memory budget, the toolkit, the support run time, the session, the
// engine's registry and the application's databases, opened from a program directory (the
// descriptors) on a data directory. Header-only, without the test framework, so that the
// benchmarks use it too.
#pragma once

#include <memory>
#include <string>

#include "app/databases.h"
#include "app/session.h"
#include "app/shell/open_databases.h"
#include "app/workstation_flags.h"
#include "db/open.h"
#include "db/registry.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "platform/speaker.h"
#include "support/memory.h"
#include "support/runtime.h"
#include "ui/toolkit.h"

namespace harness {

struct Station {
  // program_dir and data_dir are CP866 and end with a separator. The files stay open until
  // the station ends.
  Station(std::unique_ptr<platform::Console> console, app::Mode mode, const std::string& program_dir,
          const std::string& data_dir) {
    machine.console = std::move(console);
    machine.clock = std::make_unique<platform::ManualClock>();
    machine.speaker = std::make_unique<platform::RecordingSpeaker>();
    machine.printer = std::make_unique<platform::CapturePrinter>();
    machine.environment = std::make_unique<platform::MapEnvironment>();
    platform_scope = std::make_unique<platform::PlatformScope>(machine);
    toolkit = std::make_unique<ui::Toolkit>(machine, memory);
    toolkit_scope = std::make_unique<ui::ToolkitScope>(*toolkit);
    runtime.file_mode = 0x42;
    s.mode = mode;
    s.program_dir = program_dir;
    s.data_dir = data_dir;
    app::open_flag_file(s.test_flag, s.data_dir, app::kTestFlagName);
    app::open_application_databases(s, d);
  }
  ~Station() { db::CLOSE_ALL(); }
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  platform::Platform machine;
  std::unique_ptr<platform::PlatformScope> platform_scope;
  support::MemoryBudget memory{64u << 20};
  support::MemoryScope memory_scope{memory};
  std::unique_ptr<ui::Toolkit> toolkit;
  std::unique_ptr<ui::ToolkitScope> toolkit_scope;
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
