#include "support/alphabetical.h"

#include <algorithm>

namespace support {

int compare_alphabetical(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = alphabetical_letter(a[i]), y = alphabetical_letter(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int r = a.compare(b);  // char_traits<char> compares as unsigned char
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

std::string alphabetical_key(std::string_view s) {
  std::string key(s.size(), ' ');
  std::transform(s.begin(), s.end(), key.begin(), [](char c) { return static_cast<char>(alphabetical_letter(c)); });
  return key;
}

}  // namespace support
