#include "support/support_state.h"

#include "platform/environment.h"

namespace support {

namespace {

std::optional<platform::PlatformScope> install(platform::Platform* machine) {
  if (!machine) return std::nullopt;
  return std::optional<platform::PlatformScope>(std::in_place, *machine);
}

std::size_t budget_bytes(const SupportOptions& options) {
  if (options.memory_bytes) return *options.memory_bytes;
  if (options.machine && options.machine->environment)
    return memory_budget_bytes(*options.machine->environment);
  return memory_budget_bytes(platform::MapEnvironment{});
}

}  // namespace

SupportState::SupportState(const SupportOptions& options)
    : machine_(install(options.machine)), memory_(budget_bytes(options)) {}

}  // namespace support
