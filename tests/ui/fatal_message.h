// The message of the fatal error an action reports, as UTF-8 ("" when it reports none).
#pragma once

#include <functional>
#include <string>

#include "platform/cp866.h"
#include "support/fatal.h"

namespace uitest {

inline std::string fatal_message(const std::function<void()>& action) {
  try {
    action();
  } catch (const support::ProgramExit& e) {
    return platform::cp866_to_utf8(e.message);
  }
  return {};
}

}  // namespace uitest
