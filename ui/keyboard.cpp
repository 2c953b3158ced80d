#include "ui/keyboard.h"

#include <optional>
#include <utility>

#include "platform/platform.h"
#include "platform/signals.h"
#include "support/fatal.h"
#include "ui/toolkit.h"

namespace ui {
namespace {

constexpr int kTimePollMs = 100;

// The next key, or nothing when `watch_time` is set and the time limit has run out.
std::optional<platform::Key> wait_for_key(bool watch_time) {
  Toolkit& t = toolkit();
  platform::Platform& machine = platform::current();
  bool presented = false;
  for (;;) {
    if (poll_interrupt()) presented = false;  // the hook may have drawn
    if (auto key = std::exchange(t.key_for_interrupt, std::nullopt)) return key;
    const bool timed = watch_time && t.time_over;
    if (timed && t.time_over()) return std::nullopt;
    if (timed && t.clock_tick && t.clock_tick()) presented = false;
    if (!presented) {
      machine.console->present(machine.screen);
      presented = true;
    }
    if (auto key = machine.console->wait_key(timed ? kTimePollMs : -1)) return key;
  }
}

}  // namespace

bool poll_interrupt() {
  Toolkit& t = toolkit();
  const platform::Interrupt pending = t.interrupt_source ? t.interrupt_source() : platform::take_interrupt();
  if (pending == platform::Interrupt::none) return false;
  // With no hook installed, an interrupt unwinds the program by exception, so callers of any key
  // wait may be left this way.
  if (!t.on_interrupt) throw support::ProgramExit{};
  t.on_interrupt(pending);
  return true;
}

void GET_KEY(std::uint8_t& ch, std::uint8_t& key, bool& extended) {
  ch = key = 0;
  extended = false;
  if (auto k = wait_for_key(true)) {
    ch = key = k->code;
    extended = k->extended;
  }
}

// The dereference holds because without the time watch the wait returns only with a key.
platform::Key read_key() { return *wait_for_key(false); }

std::uint8_t READ_COMMAND_KEY() {
  for (;;) {
    const platform::Key k = read_key();
    if (k.extended || k.code < 32) return k.code;
  }
}

void WAIT_ANY_KEY() {
  while (read_key().code == 0) {
  }
}

void FLUSH_KEYS() {
  platform::Console& console = *platform::current().console;
  while (console.key_waiting())
    if (!console.wait_key(0)) break;
}

}  // namespace ui
