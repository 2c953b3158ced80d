// The support library's state for one run, built and installed in the order the program's
// start makes it and put back in reverse: the machine (when one is given), the run time, the
// memory budget. It is the base of the composition roots above it (db/engine_state.h,
// ui/toolkit_state.h, app/shell/program_state.h); a program or test that needs no more of the
// program's state uses it alone.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/installed.h"
#include "platform/platform.h"
#include "support/memory.h"
#include "support/runtime.h"

namespace support {

struct SupportOptions {
  // Installed first, for the lifetime of the state, which it must outlive.
  platform::Platform* machine = nullptr;
  // Bytes of the memory budget; nothing: the setting ZUL_MEMORY_KB of the machine's
  // environment (its default without a machine or environment).
  std::optional<std::size_t> memory_bytes;
};

class SupportState {
 public:
  explicit SupportState(const SupportOptions& options = {});
  SupportState(const SupportState&) = delete;
  SupportState& operator=(const SupportState&) = delete;

  Runtime& runtime() { return *runtime_; }
  MemoryBudget& memory() { return *memory_; }

 private:
  std::optional<platform::PlatformScope> machine_;
  platform::Installing<Runtime> runtime_;
  platform::Installing<MemoryBudget> memory_;
};

}  // namespace support
