// The engine's error path. Every check reports through the fatal error of support: in the
// normal error mode it does not return; in the silent and warning modes it returns and the
// caller gives up at once, having changed nothing.
#pragma once

#include <string>
#include <string_view>

#include "platform/cp866.h"
#include "support/fatal.h"
#include "support/file_access.h"

namespace db {

// Reports a fatal error; returns false for `return fail(...)` in the modes that come back.
inline bool fail(std::string_view message) {
  support::fatal_error(message);
  return false;
}

// A file the engine keeps beside a record file (its journal, its sequence) that could not be
// opened because a link or FIFO stands in its place is reported, naming it; the record file
// works on without it, as without one that cannot be made. Other failures stay silent.
inline void report_refused_companion(int code, std::string_view name) {
  support::warn_if_not_plain(code, name, " (Reset)");
}

}  // namespace db
