// The engine's error path. Every check reports through the fatal error of support: in the
// normal error mode it does not return; in the silent and warning modes it returns and the
// caller gives up at once, having changed nothing.
#pragma once

#include <string>
#include <string_view>

#include "platform/cp866.h"
#include "support/fatal.h"

namespace db {

// Messages join CP866 literals ("…"_cp, string views) and strings.
inline std::string operator+(std::string_view a, const std::string& b) {
  std::string s(a);
  return s += b;
}
inline std::string operator+(const std::string& a, std::string_view b) {
  std::string s(a);
  return s.append(b);
}
inline std::string operator+(std::string&& a, std::string_view b) { return std::move(a.append(b)); }
inline std::string operator+(std::string_view a, std::string_view b) {
  std::string s(a);
  return s.append(b);
}

// Reports a fatal error; returns false for `return fail(...)` in the modes that come back.
inline bool fail(std::string_view message) {
  support::fatal_error(message);
  return false;
}

}  // namespace db
