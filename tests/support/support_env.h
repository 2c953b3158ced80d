// The support library's state for one test (a memory budget and a runtime) and a reporter that
// records warnings and turns fatal errors into ProgramExit.
#pragma once

#include <string>
#include <vector>

#include "support/fatal.h"
#include "support/memory.h"
#include "support/runtime.h"
#include "support/support_state.h"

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
  support::SupportState state{{.memory_bytes = 4 << 20}};
  support::MemoryBudget& memory = state.memory();
  support::Runtime& runtime = state.runtime();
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
