// The recalculation of all results, as the screens that change what results depend on (the
// topics, the grade scale) run it when they are left: through the session's hook, which the
// shell installs at start-up.
#pragma once

namespace app {

// With the recalculation flag set and a recalculation installed, runs it (it clears the
// flag). Without one installed the flag stays set for the next that is; nothing is
// recomputed. True when the recalculation ran.
bool run_recalculation();

}  // namespace app
