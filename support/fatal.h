// The error path of the whole program. Every internal fault is fatal: it is reported once
// (the error box) and then carried by ProgramExit to the top of the program, which runs the
// exit routine. Warnings are reported and the program goes on.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/installed.h"

namespace support {

// The one exception type of the program: carries every way out, a confirmed exit as well as
// a fatal error, to the top of the program, which runs the exit routine.
struct ProgramExit {
  std::string message;  // CP866: the fatal message reported, empty when there was none
};

// How errors reach the user. The screen toolkit installs its boxes; without them the default
// reporter only throws (fatal) or does nothing (warning), so lower layers are testable alone.
class ErrorReporter {
 public:
  virtual ~ErrorReporter() = default;
  // Shows the fatal message and throws ProgramExit, or (in a silent or warning error mode)
  // returns after setting the error flag.
  virtual void fatal(std::string_view message) = 0;
  virtual void warning(std::string_view message) = 0;
};

// The installed reporter (the default one when none is installed).
ErrorReporter& error_reporter();
// Installs a reporter for the lifetime of the scope.
using ErrorReporterScope = platform::Installed<ErrorReporter>::Scope;

// Something other processes wait for (a short lock), held for a scope: released when the
// scope ends or, before that, by a fatal error reported within it, before its box waits for
// the user's key, so that a station stopped on an error box keeps no other station waiting.
// Scopes nest; a fatal error releases every one that is open, the innermost first.
class ReleaseBeforeFatal {
 public:
  explicit ReleaseBeforeFatal(std::function<void()> release);
  ~ReleaseBeforeFatal();
  ReleaseBeforeFatal(const ReleaseBeforeFatal&) = delete;
  ReleaseBeforeFatal& operator=(const ReleaseBeforeFatal&) = delete;

  // Releases it now (at most once).
  void release();

 private:
  friend void release_all_before_fatal();
  std::function<void()> release_;
  ReleaseBeforeFatal* outer_;
};

// Releases every open ReleaseBeforeFatal (the fatal errors below do it first).
void release_all_before_fatal();

// Reports a fatal error. Returns only in a silent or warning error mode.
void fatal_error(std::string_view message);
// Reports a fatal error that cannot be continued from: the default reporter's ProgramExit is
// thrown even when a mode asked for a return.
[[noreturn]] void fatal_error_noreturn(std::string_view message);
void warning(std::string_view message);

}  // namespace support
