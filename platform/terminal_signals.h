// What the terminal console and the signal handlers share inside platform/: the terminal the
// emergency path gives back, and the wake-up descriptor that cuts a key wait short.
#pragma once

#include <termios.h>

namespace platform {

// The emergency path writes its bytes (set_emergency_restore) to `tty_fd` and then sets the
// terminal modes back to `saved`; tty_fd -1 forgets the terminal (bytes go to stderr then).
void set_emergency_terminal(int tty_fd, const termios* saved);

// A descriptor that turns readable whenever a signal handler notes something (interrupt,
// window size); created on first use. Poll it beside the terminal; drain it with
// drain_wake_fd(). Returns -1 when no pipe could be made (then only EINTR wakes a wait).
int wake_fd();
void drain_wake_fd();

// Async-signal-safe: makes wake_fd() readable.
void wake_from_signal();

// Notes a termination request from inside the program (the terminal hung up).
void note_terminate();

}  // namespace platform
