// The support library's state for one test: a memory budget, a runtime and a reporter that
// records warnings and turns fatal errors into ProgramExit.
#pragma once

#include <string>
#include <vector>

#include "support/fatal.h"
#include "support/memory.h"
#include "support/runtime.h"

namespace support_test {

class RecordingReporter final : public support::ErrorReporter {
 public:
  void fatal(std::string_view message) override {
    fatals.emplace_back(message);
    if (!returning) throw support::ProgramExit{std::string(message)};
  }
  void warning(std::string_view message) override { warnings.emplace_back(message); }
  bool returning = false;  // the silent error mode: fatal reports return
  std::vector<std::string> fatals, warnings;
};

struct SupportEnv {
  support::MemoryBudget memory{4 << 20};
  support::MemoryScope memory_scope{memory};
  support::Runtime runtime;
  support::RuntimeScope runtime_scope{runtime};
  RecordingReporter reporter;
  support::ErrorReporterScope reporter_scope{reporter};
};

// The message of the fatal error that running f ends with ("" when it ends normally).
template <class F>
std::string fatal_message(F&& f) {
  try {
    f();
  } catch (const support::ProgramExit& e) {
    return e.message;
  }
  return {};
}

}  // namespace support_test
