// The engine's error path. Every check reports through the fatal error of support: in the
// normal error mode it does not return; in the silent and warning modes it returns and the
// caller gives up at once, having changed nothing.
#pragma once

#include <string>
#include <string_view>

#include "platform/cp866.h"
#include "support/fatal.h"

namespace db {

// Reports a fatal error; returns false for `return fail(...)` in the modes that come back.
inline bool fail(std::string_view message) {
  support::fatal_error(message);
  return false;
}

}  // namespace db
