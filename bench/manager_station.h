// A manager's station for the benchmarks of the application: the process-wide objects (a
// platform of fakes, the toolkit, the support run time, the session, the registry, the
// databases) and the application's files opened in a scratch data directory, removed at
// the end. Its console hands out the keys it was given, then one key for every further wait.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "app/databases.h"
#include "app/session.h"
#include "app/shell/open_databases.h"
#include "app/workstation_flags.h"
#include "db/open.h"
#include "db/registry.h"
#include "platform/clock.h"
#include "platform/cp866.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "platform/speaker.h"
#include "support/memory.h"
#include "support/print.h"
#include "support/runtime.h"
#include "ui/toolkit.h"

namespace bench {

class HandedKeysConsole final : public platform::Console {
 public:
  void present(const platform::TextScreen&) override {}
  std::optional<platform::Key> wait_key(int) override {
    if (keys.empty()) return otherwise;
    const platform::Key k = keys.front();
    keys.pop_front();
    return k;
  }
  bool key_waiting() override { return false; }
  void restore() override {}
  void print_after_exit(const std::string&) override {}

  std::deque<platform::Key> keys;
  platform::Key otherwise{platform::ascii::kEsc, false};
};

struct ManagerStation {
  ManagerStation() {
    auto c = std::make_unique<HandedKeysConsole>();
    console = c.get();
    machine.console = std::move(c);
    machine.clock = std::make_unique<platform::ManualClock>();
    machine.speaker = std::make_unique<platform::RecordingSpeaker>();
    machine.printer = std::make_unique<platform::CapturePrinter>();
    machine.environment = std::make_unique<platform::MapEnvironment>();
    platform_scope = std::make_unique<platform::PlatformScope>(machine);
    toolkit = std::make_unique<ui::Toolkit>(machine, memory);
    toolkit_scope = std::make_unique<ui::ToolkitScope>(*toolkit);
    print = std::make_unique<support::PrintOutput>();
    print_scope = std::make_unique<support::PrintOutputScope>(*print);
    runtime.file_mode = 0x42;
    runtime.program_path = std::string(ZUL_PROGRAM_DIR) + "/Zul_MAIN.PRG";  // forms are read beside it
    std::string made;
    platform::make_temporary_directory("zul-bench-", made);
    dir = platform::cp866_to_utf8(made);
    s.program_dir = std::string(ZUL_PROGRAM_DIR) + "/";
    s.data_dir = made + "/";
    app::open_flag_file(s.test_flag, s.data_dir, app::kTestFlagName);
    app::open_application_databases(s, d);
  }
  ~ManagerStation() {
    db::CLOSE_ALL();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  ManagerStation(const ManagerStation&) = delete;
  ManagerStation& operator=(const ManagerStation&) = delete;

  platform::Platform machine;
  HandedKeysConsole* console = nullptr;
  std::unique_ptr<platform::PlatformScope> platform_scope;
  support::MemoryBudget memory{64u << 20};
  support::MemoryScope memory_scope{memory};
  std::unique_ptr<ui::Toolkit> toolkit;
  std::unique_ptr<ui::ToolkitScope> toolkit_scope;
  std::unique_ptr<support::PrintOutput> print;
  std::unique_ptr<support::PrintOutputScope> print_scope;
  support::Runtime runtime;
  support::RuntimeScope runtime_scope{runtime};
  app::Session s;
  app::SessionScope session_scope{s};
  db::Registry registry;
  db::RegistryScope registry_scope{registry};
  app::Databases d;
  app::DatabasesScope databases_scope{d};
  std::filesystem::path dir;
};

}  // namespace bench
