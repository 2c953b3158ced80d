/*
 * Both functions query the slot RuntimeScope fills; only runtime() needs it filled.
 */
#include "support/runtime.h"

namespace support {

Runtime& runtime() { return platform::Installed<Runtime>::get("support::Runtime is not installed"); }

bool has_runtime() { return platform::Installed<Runtime>::has(); }

}  // namespace support
