// A workstation of the application for the fuzz targets that drive its records and screens:
// a machine of test implementations whose console hands out keys taken from the input, then
// Esc; its state (run time with the shared file mode, memory, toolkit) and the program's state
// on it (app/shell/program_state.h) with the error boxes: the session in a mode on the build's
// program directory and a data directory of the target's own, the engine, the application's
// databases (opened by open_databases, closed with the station), print output and an empty
// registry of help files.
//
// A station that waits for keys without end (more than kMaxKeyWaits) is a fault: the user
// could never leave that screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/databases.h"
#include "app/session.h"
#include "app/shell/open_databases.h"
#include "app/shell/program_state.h"
#include "app/workstation_flags.h"
#include "db/open.h"
#include "fuzz/fuzz_kit.h"
#include "help/help_files.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "support/fatal.h"
#include "support/memory.h"
#include "support/print.h"
#include "support/runtime.h"
#include "ui/toolkit.h"
#include "ui/toolkit_state.h"

namespace fuzz {

inline constexpr int kMaxKeyWaits = 5000;

// The keys a byte of the input stands for: those the boxes, menus and forms answer.
inline platform::Key key_of_byte(std::uint8_t b) {
  namespace s = platform::scan;
  static constexpr platform::Key kKeys[] = {
      {platform::ascii::kEnter, false},
      {platform::ascii::kEsc, false},
      {s::kLeft, true},
      {s::kRight, true},
      {s::kUp, true},
      {s::kDown, true},
      {s::kPgUp, true},
      {s::kPgDn, true},
      {s::kHome, true},
      {s::kEnd, true},
      {platform::ascii::kTab, false},
      {s::kF2, true},
      {'1', false},
      {'0', false},
      {0x84, false},  // "Д"
      {0x8D, false},  // "Н"
      {s::kF1, true},
      {s::kF7, true},
      {s::kF9, true},
  };
  constexpr std::size_t n = sizeof kKeys / sizeof kKeys[0];
  return b < 0xF0 ? kKeys[b % n] : platform::Key{static_cast<std::uint8_t>(b - 0xF0 + 'a'), false};
}

// Whether the screen shows the text (CP866) within one row.
inline bool screen_shows(const platform::TextScreen& screen, std::string_view cp866) {
  for (int y = 1; y <= platform::TextScreen::kRows; ++y)
    if (screen.text(y).find(cp866) != std::string::npos) return true;
  return false;
}

class InputKeysConsole final : public platform::Console {
 public:
  explicit InputKeysConsole(std::span<const std::uint8_t> keys) : keys_(keys) {}
  // Called with every frame shown (the screen as the user sees it while a key is awaited).
  std::function<void(const platform::TextScreen&)> on_present;

  void present(const platform::TextScreen& screen) override {
    if (on_present) on_present(screen);
  }
  std::optional<platform::Key> wait_key(int) override {
    require(++waits_ <= kMaxKeyWaits);
    if (next_ < keys_.size()) return key_of_byte(keys_[next_++]);
    return platform::Key{platform::ascii::kEsc, false};
  }
  bool key_waiting() override { return false; }
  void restore() override {}
  void print_after_exit(const std::string&) override {}

 private:
  std::span<const std::uint8_t> keys_;
  std::size_t next_ = 0;
  int waits_ = 0;
};

// The data directory of a target for one input: emptied, or holding a copy of the files of
// `from` (a directory the target prepared once).
inline std::filesystem::path fresh_data_dir(const std::filesystem::path& root,
                                            const std::filesystem::path& from = {}) {
  const std::filesystem::path dir = root / "d";
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  std::filesystem::create_directories(dir);
  if (!from.empty())
    for (const auto& e : std::filesystem::directory_iterator(from))
      std::filesystem::copy_file(e.path(), dir / e.path().filename());
  return dir;
}

struct StationFuzzEnv {
  StationFuzzEnv(std::span<const std::uint8_t> keys, app::Mode mode, const std::filesystem::path& data_dir)
      : machine(platform::make_headless_platform(std::make_unique<InputKeysConsole>(keys))),
        console(static_cast<InputKeysConsole&>(*machine->console)),
        machine_state(*machine, 64u << 20) {
    runtime.file_mode = 0x42;
    runtime.program_path = std::string(ZUL_PROGRAM_DIR "/Zul_MAIN.PRG");
    s.mode = mode;
    s.program_dir = std::string(ZUL_PROGRAM_DIR "/");
    s.data_dir = platform::utf8_to_cp866(data_dir.string()) + "/";
    app::install_index_notice(program.registry());
  }
  ~StationFuzzEnv() {
    try {
      db::CLOSE_ALL();
    } catch (const support::ProgramExit&) {
    }
  }
  StationFuzzEnv(const StationFuzzEnv&) = delete;
  StationFuzzEnv& operator=(const StationFuzzEnv&) = delete;

  // test.FLG and the application's files; false when the start-up would have ended on an
  // error (reported fatal: the files of the data directory are damaged past opening).
  bool open_databases() {
    try {
      app::open_flag_file(s.test_flag, s.data_dir, app::kTestFlagName);
      app::open_application_databases(s, d);
      return d.PERS.DATOPEN;
    } catch (const support::ProgramExit&) {
      return false;
    }
  }

  std::unique_ptr<platform::Platform> machine;
  InputKeysConsole& console;
  ui::ToolkitState machine_state;
  app::ProgramState program{{.error_boxes = true}};  // fatal errors in their box, then ProgramExit
  support::Runtime& runtime = machine_state.runtime();
  support::MemoryBudget& memory = machine_state.memory();
  ui::Toolkit& toolkit = machine_state.toolkit();
  app::Session& s = program.session();
  app::Databases& d = program.databases();
  support::PrintOutput& print_output = program.print_output();
  help::HelpSystem& help_system = program.help_system();  // empty: a target registers what it shows
};

}  // namespace fuzz
