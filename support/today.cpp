// The forms of TODAY that read the installed platform's clock.
#include "platform/platform.h"
#include "support/dates.h"

namespace support {

std::uint16_t TODAY() { return TODAY(*platform::current().clock); }

std::string TODAY_TEXT() { return TODAY_TEXT(*platform::current().clock); }

}  // namespace support
