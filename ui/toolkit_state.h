// The state of a program on the screen, below the application: the machine installed, the
// support library's state (support/support_state.h) and the screen toolkit on them, built in
// the order the program's start makes them and put back in reverse. The program's main, the
// headless harness, the demo data maker and the benchmarks and fuzz targets that draw use it;
// the application's own state goes on it (app/shell/program_state.h).
#pragma once

#include <cstddef>
#include <optional>

#include "platform/installed.h"
#include "platform/platform.h"
#include "support/support_state.h"
#include "ui/toolkit.h"

namespace ui {

class ToolkitState : public support::SupportState {
 public:
  // machine: installed for the state's lifetime, which it must outlive. memory_bytes: the
  // budget; nothing takes ZUL_MEMORY_KB of the machine's environment.
  explicit ToolkitState(platform::Platform& machine, std::optional<std::size_t> memory_bytes = std::nullopt)
      : SupportState({.machine = &machine, .memory_bytes = memory_bytes}), toolkit_(machine, memory()) {}

  Toolkit& toolkit() { return *toolkit_; }

 private:
  platform::Installing<Toolkit> toolkit_;
};

}  // namespace ui
