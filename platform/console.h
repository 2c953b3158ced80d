// The terminal as the program sees it: it shows the text screen and delivers DOS keys.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/keys.h"
#include "platform/screen.h"

namespace platform {

class Console {
 public:
  virtual ~Console() = default;

  // Shows the screen; only what changed since the last frame is sent.
  virtual void present(const TextScreen& screen) = 0;

  // Waits up to timeout_ms (negative: without limit) for a key. Returns nothing when the time
  // ran out or a signal interrupted the wait (the caller checks its clock and pending
  // interrupts and waits again).
  virtual std::optional<Key> wait_key(int timeout_ms) = 0;

  // True when a key is waiting (never blocks).
  virtual bool key_waiting() = 0;

  // Gives the terminal back as it was found (leaves the alternate screen, cooked mode,
  // cursor shown). Idempotent; after it, `present` and `wait_key` may start again.
  virtual void restore() = 0;

  // Writes text (CP866) to the user's own screen, where it stays readable after the
  // program has ended (the exit routine's last words).
  virtual void print_after_exit(const std::string& cp866_text) = 0;
};

// The console on the controlling terminal (standard input and output must be a tty).
// Returns nothing, with a reason in UTF-8, when there is no usable terminal.
std::unique_ptr<Console> open_terminal_console(std::string& why_not);

}  // namespace platform
