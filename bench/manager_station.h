// A manager's station for the benchmarks of the application (harness::HeadlessStation) on a scratch
// data directory, removed at the end. Its console hands out the keys it was given, then one
// key for every further wait.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "app/session.h"
#include "db/open.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "tests/harness/headless_station.h"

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

// The station of a manager on a scratch data directory, the descriptors and forms read from
// the build's program directory, with the print output installed.
struct ManagerStation : harness::HeadlessStation {
  ManagerStation()
      : HeadlessStation(std::make_unique<HandedKeysConsole>(), app::Mode::manager,
                        std::string(ZUL_PROGRAM_DIR) + "/", scratch_dir() + "/"),
        console(static_cast<HandedKeysConsole*>(machine->console.get())),
        dir(platform::cp866_to_utf8(s.data_dir)) {
    runtime.program_path = std::string(ZUL_PROGRAM_DIR) + "/Zul_MAIN.PRG";  // forms are read beside it
  }
  ~ManagerStation() {
    db::CLOSE_ALL();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  static std::string scratch_dir() {
    std::string made;
    platform::make_temporary_directory("zul-bench-", made);
    return made;
  }

  HandedKeysConsole* console;
  std::filesystem::path dir;
};

}  // namespace bench
