// A kill at a chosen point, for tests that prove a file is never left half made: while a
// KillPoint is installed (for a scope, as installed.h installs other state), every change of
// a file made through platform (a create, a write, a truncation, a sync, a rename, an
// erasure) is one step, and the process ends by SIGKILL, as a kill -9 ends it (no exit
// routine, no flush), just before the step of the chosen number. Without one installed, the
// files pay a pointer check.
#pragma once

#include <cstddef>

#include "platform/installed.h"

namespace platform {

class KillPoint {
 public:
  // The process is killed before its step number `step` (1 = before the first change).
  explicit KillPoint(std::size_t step) : kill_before_(step) {}
  KillPoint(const KillPoint&) = delete;
  KillPoint& operator=(const KillPoint&) = delete;

  // From the files, before each change.
  void step();
  std::size_t steps() const { return steps_; }  // made so far

 private:
  std::size_t kill_before_;
  std::size_t steps_ = 0;
};

using KillPointScope = Installed<KillPoint>::Scope;

}  // namespace platform
