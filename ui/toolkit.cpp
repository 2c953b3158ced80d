/*
 * Sets up the shared toolkit state from the machine and gives access to the installed instance.
 */
#include "ui/toolkit.h"

#include "platform/environment.h"
#include "platform/platform.h"
#include "support/memory.h"

namespace ui {

// The result is {ega, colour}; a word other than these two selects full colour.
AdapterFlags detect_adapter(const platform::Environment& env) {
  const std::string colours = platform::setting_word(env, platform::settings::kColors);
  if (colours == "mono") return {false, false};
  if (colours == "8") return {false, true};
  return {true, true};
}

Toolkit::Toolkit(platform::Platform& machine, support::MemoryBudget& memory) {
  memory.set_mode(support::AllocationMode::check_first);
  // Without an environment the adapter keeps its defaults, with both flags true.
  if (machine.environment) adapter = detect_adapter(*machine.environment);
  startup_cursor_shape = machine.screen.cursor_shape;
}

Toolkit& toolkit() { return platform::Installed<Toolkit>::get("no screen toolkit installed"); }

bool has_toolkit() { return platform::Installed<Toolkit>::has(); }

}  // namespace ui
