#include "app/records/students/pin_typing.h"

#include "platform/keys.h"

namespace app {

bool PinTyping::apply(std::uint8_t code, bool extended) {
  if (state != State::typing || extended) return false;
  namespace ascii = platform::ascii;
  if (code >= '0' && code <= '9') {
    if (digits.size() >= kPinDigits) return false;
    digits += static_cast<char>(code);
    return true;
  }
  switch (code) {
    case ascii::kBackspace:
      if (digits.empty()) return false;
      digits.pop_back();
      return true;
    case ascii::kEnter:
      if (digits.empty()) return false;
      state = State::entered;
      return true;
    case ascii::kEsc: state = State::given_up; return true;
    default: return false;
  }
}

}  // namespace app
