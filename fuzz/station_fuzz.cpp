// The whole program, the manager's or a testing station, on a data directory of arbitrary
// records (grade scale, topics, subjects, students) driven by arbitrary keys: every screen
// reads the records' values as it finds them. When the keys run out, Ctrl-Break.
//
// The program always ends through its exit routine with exit code 0, and never crashes or
// waits for keys without end.
//
// Input: a flags byte (bit 0: a testing station), the .DAT bytes of OC, QLS, KAT and PERS,
// each a part of fuzz_kit's take_part, then the keys: a byte below 0x80 is that character
// (Enter, Esc, Tab, digits, letters), one from 0x80 an extended key of the table below.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "app/shell/main_program.h"
#include "fuzz/fuzz_kit.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/environment.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "ui/toolkit.h"
#include "ui/toolkit_state.h"

using fuzz::require;

namespace {

namespace fs = std::filesystem;

constexpr int kMaxKeyWaits = 20000;

platform::Key key_of_byte(std::uint8_t b) {
  namespace s = platform::scan;
  static constexpr std::uint8_t kExtended[] = {
      s::kF1,    s::kF2,   s::kF3,   s::kF4,       s::kF5,       s::kF6,       s::kF7,       s::kF8,
      s::kF9,    s::kF10,  s::kUp,   s::kDown,     s::kLeft,     s::kRight,    s::kHome,     s::kEnd,
      s::kPgUp,  s::kPgDn, s::kIns,  s::kDel,      s::kShiftTab, s::kAltF3,    s::kAltF4,    s::kAltF6,
      s::kAltF8, s::kAltM, s::kAltF, s::kCtrlHome, s::kCtrlEnd,  s::kCtrlPgUp, s::kCtrlPgDn,
      s::kAltF5, s::kAltF7, s::kAltP,
  };
  if (b < 0x80) return {b, false};
  return {kExtended[(b - 0x80) % sizeof kExtended], true};
}

// The keys of the input; then, by turns, a wait without a key while Ctrl-Break is made pending
// and "Д" for whatever the way out asks. A testing station takes Ctrl-Break as Esc, whose way
// out asks "Подтвердите выход" and ends only on "Да".
constexpr std::uint8_t kYes = 0x84;  // "Д" in CP866

class InputConsole final : public platform::Console {
 public:
  explicit InputConsole(std::span<const std::uint8_t> keys) : keys_(keys) {}
  void present(const platform::TextScreen&) override {}
  std::optional<platform::Key> wait_key(int) override {
    require(++waits_ <= kMaxKeyWaits);
    if (next_ < keys_.size()) return key_of_byte(keys_[next_++]);
    broke_ = !broke_;
    if (broke_) {
      break_pending = true;
      return std::nullopt;
    }
    return platform::Key{kYes, false};
  }
  bool key_waiting() override { return false; }
  void restore() override {}
  void print_after_exit(const std::string&) override {}

  bool break_pending = false;

 private:
  std::span<const std::uint8_t> keys_;
  std::size_t next_ = 0;
  int waits_ = 0;
  bool broke_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path root = fuzz::make_scratch_dir("station_fuzz");
  if (size < 1) return 0;
  const bool testing = (data[0] & 1) != 0;
  const std::uint8_t* p = data + 1;
  std::size_t left = size - 1;
  const fs::path dir = root / "d";
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  fs::create_directories(dir);
  for (const char* name : {"OC.DAT", "QLS.DAT", "KAT.DAT", "PERS.DAT"})
    fuzz::write_file(dir / name, fuzz::take_part(p, left));

  auto console = std::make_unique<InputConsole>(std::span<const std::uint8_t>(p, left));
  InputConsole& keys = *console;
  std::unique_ptr<platform::Platform> machine = platform::make_headless_platform(std::move(console));
  {
    ui::ToolkitState machine_state(*machine, 64u << 20);
    machine_state.runtime().program_path = ZUL_PROGRAM_DIR "/Zul_MAIN.PRG";
    machine_state.toolkit().interrupt_source = [&keys] {
      if (!keys.break_pending) return platform::Interrupt::none;
      keys.break_pending = false;
      return platform::Interrupt::ctrl_break;
    };
    const std::string mode_key =
        testing ? platform::settings::kTestingKey.fallback : platform::settings::kManagerKey.fallback;
    const app::ProgramEnd end =
        app::run_program({mode_key, "*", platform::utf8_to_cp866(dir.string()) + "/"});
    require(end.exit_code == 0);
  }
  return 0;
}
