// Ctrl-Break, termination requests, run-time errors and the guarantee that the terminal is
// given back on every way out.
#pragma once

#include <functional>
#include <string>

namespace platform {

enum class Interrupt {
  none,
  ctrl_break,  // SIGINT
  terminate,   // SIGTERM, SIGHUP
};

// Installs the handlers: SIGINT, SIGTERM and SIGHUP (and the other signals that would end the
// process without a word: USR1, USR2, ALRM, VTALRM, PROF, PWR, POLL, noted as SIGTERM) only
// note the interrupt (and cut a key wait short); crash signals (SEGV, BUS, FPE, ILL, ABRT,
// QUIT, TRAP, SYS, XCPU) and an uncaught exception run the emergency restore, print a run-time
// error line and end the process. SIGXFSZ is ignored: a write past the file-size limit is a
// write error (EFBIG).
void install_signal_handlers();

// The oldest pending interrupt, consumed; Interrupt::none when there is none.
Interrupt take_interrupt();
bool interrupt_pending();

// Bytes written to the terminal by the emergency path (async-signal-safe, set by the terminal
// console when it starts, cleared by its restore).
void set_emergency_restore(const std::string& bytes);
void run_emergency_restore();

// Ends the process as if stopped by SIGINT (after the exit routine of a Ctrl-Break), so
// that the parent sees a Ctrl-C termination.
[[noreturn]] void exit_as_interrupted();

}  // namespace platform
