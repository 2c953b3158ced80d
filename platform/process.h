// Load and execute (DOS 4Bh/4Dh), the program's own path, and process exit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// What ended a program by a signal, in the words its user needs.
enum class SignalKind : std::uint8_t {
  none,        // it ended by itself
  interrupt,   // Ctrl-C (SIGINT)
  killed,      // kill -9 from outside, or the system's out-of-memory killer (SIGKILL)
  crashed,     // a fault of the program itself (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT)
  terminated,  // asked to end (SIGTERM), or its terminal went away (SIGHUP)
  other,
};
SignalKind signal_kind(int signal);

struct ExecResult {
  int dos_error = 0;              // non-zero: the program could not be started (2 not found, 8 ...)
  std::uint16_t return_code = 0;  // exit code in the low byte, kind in the high byte:
                                  // 0 normal, 1 Ctrl-C (SIGINT), 2 critical error (other signal)
  int signal = 0;                 // the signal that ended it, 0 when it ended by itself
};

// Starts `program` (CP866 path) with the arguments as separate words and waits for it.
ExecResult load_and_execute(const std::string& program, const std::vector<std::string>& args);

// The absolute path (CP866) of the running program.
std::string own_program_path(const char* argv0);

// What names this workstation to a teacher (CP866): the machine's host name, and when the
// program runs on a terminal, its device after a ":" ("lab07:pts/3"), since one machine may
// carry several stations.
std::string station_name();

}  // namespace platform
