// The screen toolkit's process-wide state: video stack, cursor shapes, adapter flags, the
// toolkit settings that the application sets before calling the toolkit, the key-bar labels,
// and the hooks through which the test clock and Ctrl-Break reach the key wait. Created at
// start-up and by each test, installed with ToolkitScope, reached through ui::toolkit().
// The video stack's entries hold memory of the budget installed when they were pushed: a
// Toolkit must end before that MemoryBudget.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/installed.h"
#include "platform/keys.h"
#include "platform/signals.h"
#include "ui/video_stack.h"

namespace platform {
class Environment;
struct Platform;
}  // namespace platform

namespace support {
class MemoryBudget;
}

namespace ui {

// What the PC's display adapter would report. Our terminal is a colour EGA/VGA, unless the
// setting ZUL_COLORS says "8" (no bright backgrounds: the other-colour palette) or "mono".
struct AdapterFlags {
  bool ega = true;
  bool colour = true;
};
AdapterFlags detect_adapter(const platform::Environment& env);

// How ERROR_BOX reacts (ui/boxes.h): normal ends the program; warning shows a warning box
// and returns; silent returns at once. The two returning modes set Toolkit::error_flag.
enum class ErrorMode { normal, silent, warning };

struct Toolkit {
  // The start-up steps, in order: allocation mode check-first, adapter detection, an empty
  // video stack, the key-bar label table, the start-up cursor shape (read from the screen).
  Toolkit(platform::Platform& machine, support::MemoryBudget& memory);
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  // Toolkit settings.
  std::string KEY_BAR_TEXT;   // labels of the key bar (item string)
  bool TRANSIENT_BAR = true;  // menus and lists remove their highlight when they end
  platform::Key TOGGLE_KEY{platform::scan::kIns, true};  // marks items in the answer menu
  bool SEARCH_MODE = false;                              // typing searches in CHOOSE_LIST
  bool NUMBER_COLUMN = true;                             // lists show each record's position number
  bool INSERT_MODE = true;                               // the value editor inserts; Ins toggles
  bool CLEAR_ON_TYPE = false;                            // the first typed character replaces a field's value
  bool STAY_IN_FIELD = false;                            // typing past a field's end does not advance

  AdapterFlags adapter;

  ErrorMode error_mode = ErrorMode::normal;
  bool error_flag = false;          // set by ERROR_BOX in the silent and warning modes
  bool error_warning_open = false;  // ERROR_BOX shows a warning: an error inside it is silent

  // The key bar's labels: 10 of at most kKeyBarLabelCapacity characters (CP866).
  static constexpr std::size_t kKeyBarLabelCapacity = 8;
  std::array<std::string, 10> key_bar_labels;

  VideoStack video_stack;

  std::uint16_t startup_cursor_shape;
  std::uint16_t remembered_cursor_shape = 0;  // 0: nothing remembered

  // The test clock: true once when the time limit has run out (the hook stops its clock when
  // it reports it). Polled by GET_KEY at least every 100 ms while it waits. Empty: no clock.
  std::function<bool()> time_over;
  // While a key wait watches the test clock, called each time it polls (before it first
  // shows the screen, then at least every 100 ms), so that the screen can show the time
  // left as it runs. True when it has drawn: the wait shows the screen again. Empty: none.
  std::function<bool()> clock_tick;

  // Where pending interrupts come from (platform::take_interrupt when empty).
  std::function<platform::Interrupt()> interrupt_source;

  // What a Ctrl-Break or a termination request does when it is noticed between key waits.
  // The application sets its exit path here. When empty, support::ProgramExit is thrown with
  // an empty message (a stop without an error box). If the hook returns, the wait goes on.
  std::function<void(platform::Interrupt)> on_interrupt;
  // A key the on_interrupt hook gives in place of the interrupt it took: the key wait that
  // noticed the interrupt returns it (a testing station's Ctrl-Break is its Esc).
  std::optional<platform::Key> key_for_interrupt;
};

// The installed toolkit; using it with none installed is a programming error (std::logic_error).
Toolkit& toolkit();
bool has_toolkit();

// Installs a toolkit for the lifetime of the scope (nesting restores the previous one).
using ToolkitScope = platform::Installed<Toolkit>::Scope;

}  // namespace ui
