// A console that plays a script: keys typed when the program waits, checks of the screen,
// moves of the hand-moved clock and interrupts, in order. See harness.h for its use.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/signals.h"

namespace harness {

// Thrown (after a test failure with the screen dump is recorded) when the program waits for a
// key and the script has none left. It derives from nothing, so no catch (std::exception&)
// in the program swallows it.
struct ScriptExhausted {
  std::string screen;  // the dump of the last presented frame
};

// The key of a name: "Enter", "Esc", "Tab", "Backspace", "Space", "Ctrl-Enter",
// "Ctrl-Backspace", "F1".."F10", "Shift-F1", "Ctrl-F1", "Alt-F1" ..., "Home", "End", "Up",
// "Down", "Left", "Right", "PgUp", "PgDn", "Ins", "Del", "Shift-Tab", "Ctrl-Left",
// "Ctrl-Right", "Ctrl-Home", "Ctrl-End", "Ctrl-PgUp", "Ctrl-PgDn", "Ctrl-A".."Ctrl-Z",
// "Alt-A".."Alt-Z" (Latin letters). Nothing for an unknown name.
std::optional<platform::Key> key_named(std::string_view name);

// The keys that typing UTF-8 text gives: one CP866 character each (Cyrillic included).
// Nothing when a character has no CP866 code.
std::optional<std::vector<platform::Key>> keys_typed(std::string_view utf8);

class ScriptedConsole final : public platform::Console {
 public:
  explicit ScriptedConsole(platform::ManualClock& clock) : clock_(clock) {}

  // Script steps, played in the order they are added.
  // A key, delivered when the program next waits for one.
  ScriptedConsole& press(platform::Key key);
  ScriptedConsole& press(std::string_view name);  // key_named; an unknown name fails the test
  ScriptedConsole& type(std::string_view utf8);   // one key per character
  // Keys already in the keyboard buffer: key_waiting() sees them, so FLUSH_KEYS drops them.
  ScriptedConsole& type_ahead(std::string_view utf8);
  // Checks of the last presented frame, made when the program next waits for a key: the text
  // stands on some row / at (row, column) / nowhere. A failed check fails the test with a dump.
  ScriptedConsole& expect(std::string_view utf8);
  ScriptedConsole& expect_at(int row, int column, std::string_view utf8);
  ScriptedConsole& expect_absent(std::string_view utf8);
  // A copy of the last presented frame, taken when the program next waits for a key, for the
  // test to read afterwards (`into` outlives the script).
  ScriptedConsole& snapshot(platform::TextScreen& into);
  // Moves the clock; the wait then returns without a key, so time limits are checked again.
  ScriptedConsole& advance_ms(std::int64_t ms);
  // Makes an interrupt pending (see take_interrupt); the wait returns without a key.
  ScriptedConsole& interrupt(platform::Interrupt kind = platform::Interrupt::ctrl_break);
  // Runs `what` when the program next waits for a key, after the checks before it: what the
  // world does at that point (a kill, a power cut, a disk freed). The wait goes on.
  ScriptedConsole& act(std::function<void()> what);

  // platform::Console
  void present(const platform::TextScreen& screen) override;
  std::optional<platform::Key> wait_key(int timeout_ms) override;
  bool key_waiting() override;
  void restore() override { ++restores_; }
  void print_after_exit(const std::string& cp866_text) override { after_exit_ += cp866_text; }

  // The interrupt source for ui::Toolkit::interrupt_source.
  platform::Interrupt take_interrupt();

  const platform::TextScreen& last_frame() const { return frame_; }
  int frames() const { return frames_; }
  // The time-out of the last wait that played a step (negative: without limit).
  int last_timeout_ms() const { return last_timeout_ms_; }
  int restores() const { return restores_; }
  const std::string& after_exit() const { return after_exit_; }
  std::size_t steps_left() const { return steps_.size(); }
  // The steps not played yet, one line each (for failure messages).
  std::string describe_steps_left() const;
  void clear_script() { steps_.clear(); }

 private:
  struct Step {
    enum class Kind { key, type_ahead, expect, expect_at, expect_absent, snapshot, advance, interrupt, act };
    Kind kind;
    platform::Key key{};
    std::string text{};  // UTF-8
    int row = 0, column = 0;
    std::int64_t ms = 0;
    platform::Interrupt interrupt = platform::Interrupt::none;
    platform::TextScreen* into = nullptr;
    std::function<void()> action{};
  };
  ScriptedConsole& add(Step step);
  // One step of `kind` per key that typing the text gives; a text CP866 cannot hold fails.
  ScriptedConsole& add_typed(Step::Kind kind, std::string_view utf8);
  void check(const Step& step);
  static std::string describe(const Step& step);

  platform::ManualClock& clock_;
  std::deque<Step> steps_;
  std::deque<platform::Interrupt> pending_;
  platform::TextScreen frame_;
  int frames_ = 0;
  int last_timeout_ms_ = 0;
  int restores_ = 0;
  std::string after_exit_;
};

}  // namespace harness
