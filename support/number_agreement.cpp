#include "support/number_agreement.h"

namespace support {

std::string_view number_form(std::int64_t n, const NumberForms& forms) {
  const std::uint64_t m = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  const std::uint64_t last_two = m % 100, last = m % 10;
  if (last_two >= 11 && last_two <= 14) return forms.many;
  if (last == 1) return forms.one;
  if (last >= 2 && last <= 4) return forms.few;
  return forms.many;
}

std::string_view number_form(std::string_view number, const NumberForms& forms) {
  if (number.find_first_of(".,") != std::string_view::npos) return forms.few;
  // The last two digits decide.
  std::int64_t n = 0, scale = 1;
  for (std::size_t i = number.size(); i-- > 0 && scale <= 10;) {
    const char c = number[i];
    if (c < '0' || c > '9') {
      if (scale == 1) continue;  // trailing blanks
      break;
    }
    n += (c - '0') * scale;
    scale *= 10;
  }
  return number_form(n, forms);
}

std::string counted(std::int64_t n, const NumberForms& forms) {
  return std::to_string(n) + " " + std::string(number_form(n, forms));
}

}  // namespace support
