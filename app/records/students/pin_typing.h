// Typing a PIN: digits only, at most kPinDigits, Backspace takes the last back, Enter ends a
// PIN begun, Esc gives up. A pure model (its state and one apply per key); the sign-in form
// (sign_in.h) shows it as stars.
#pragma once

#include <cstdint>
#include <string>

#include "app/records/students/pin_rules.h"

namespace app {

struct PinTyping {
  enum class State { typing, entered, given_up };
  std::string digits;
  State state = State::typing;

  // One key (its code; extended keys are refused). False when it is refused (the form clicks).
  bool apply(std::uint8_t code, bool extended);
};

}  // namespace app
