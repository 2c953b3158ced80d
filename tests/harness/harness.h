// The headless harness: runs toolkit code, or the whole program, without a terminal.
//
//   harness::Harness h;                       // installs a fresh machine, memory and toolkit
//   h.script().type("Иванов").press("Enter")  // keys, typed when the program waits for one
//       .expect("ОШИБКА")                     // checked on the last frame at the next wait
//       .expect_at(12, 3, "текст")            // row 12, column 3 (1-based)
//       .advance_ms(61'000)                   // the clock moves; the wait returns without a key
//       .interrupt()                          // Ctrl-Break becomes pending (toolkit hook)
//       .press("Esc");
//   run_the_code_under_test();
//   EXPECT_EQ(h.row(1), ...); EXPECT_TRUE(h.screen_has("…"));
//
// A Harness builds a platform::Platform of fakes (ScriptedConsole, ManualClock, RecordingSpeaker,
// CapturePrinter, MapEnvironment) and the machine's state on it (ui/toolkit_state.h: the
// platform, a support runtime, a MemoryBudget and a ui::Toolkit installed for its lifetime);
// the toolkit's interrupts come from the script; the application's state goes on it
// (app/shell/program_state.h). It makes an empty temporary program directory and data
// directory, removed with it. Nothing else is preset: the environment is
// empty (set ZUL or others through environment()), the runtime has its defaults (set the
// program's path or file mode through runtime()), no error reporter is installed (fatal errors
// throw support::ProgramExit), and the clock starts at ManualClock's default date. Interrupts of
// the script reach the program through ui::poll_interrupt (GET_KEY and the other key reads
// call it), not through platform::take_interrupt.
//
// The keys of the script are delivered only when the program waits (GET_KEY and the other key
// reads); type_ahead keys are in the buffer already, as typed before the program looked. When
// the program waits and the script is used up, the test fails at once with the screen dump and
// ScriptExhausted is thrown through the program (catch it, or let gtest report it); it never
// hangs. It is no std::exception: a catch (...) in the program should rethrow what it does not
// know, or the test goes on past the end of its script. Steps still unplayed when the Harness ends fail the
// test too (clear_script() first when that is meant). Several Harness objects may not live at once.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "platform/speaker.h"
#include "support/memory.h"
#include "support/runtime.h"
#include "tests/harness/scratch_dir.h"
#include "tests/harness/screen_text.h"
#include "tests/harness/scripted_console.h"
#include "ui/toolkit.h"
#include "ui/toolkit_state.h"

namespace harness {

struct HarnessOptions {
  // Bytes of the memory budget; nothing: the default of ZUL_MEMORY_KB.
  std::optional<std::size_t> memory_bytes;
  platform::DosDateTime start{2026, 12, 22, 2, 10, 0, 0, 0};
};

class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  ScriptedConsole& script() { return *console_; }
  platform::Platform& machine() { return machine_; }
  platform::TextScreen& screen() { return machine_.screen; }
  platform::ManualClock& clock() { return *clock_; }
  platform::RecordingSpeaker& speaker() { return *speaker_; }
  platform::CapturePrinter& printer() { return *printer_; }
  platform::MapEnvironment& environment() { return *environment_; }
  support::Runtime& runtime() { return state_->runtime(); }
  support::MemoryBudget& memory() { return state_->memory(); }
  ui::Toolkit& toolkit() { return state_->toolkit(); }

  // The temporary directories (existing, empty at first).
  const std::filesystem::path& program_dir() const { return program_dir_; }
  const std::filesystem::path& data_dir() const { return data_dir_; }

  // The screen buffer as it is now (not the last presented frame), as UTF-8.
  std::string screen_text() const { return harness::screen_text(machine_.screen); }
  std::string row(int y) const { return harness::row_text(machine_.screen, y); }
  std::string cells(int y, int from, int to) const {
    return harness::cells_text(machine_.screen, y, from, to);
  }
  std::string dump() const { return harness::screen_dump(machine_.screen); }
  bool screen_has(std::string_view utf8) const { return harness::screen_has(machine_.screen, utf8); }
  bool screen_has_at(int row, int column, std::string_view utf8) const {
    return harness::screen_has_at(machine_.screen, row, column, utf8);
  }

 private:
  platform::Platform machine_;
  ScriptedConsole* console_;
  platform::ManualClock* clock_;
  platform::RecordingSpeaker* speaker_;
  platform::CapturePrinter* printer_;
  platform::MapEnvironment* environment_;
  std::unique_ptr<ui::ToolkitState> state_;
  ScratchDir root_{"zul-harness-"};
  std::filesystem::path program_dir_, data_dir_;
};

// A fixture holding a Harness `h`.
class HarnessTest : public ::testing::Test {
 protected:
  Harness h;
};

}  // namespace harness
