#include "support/case.h"

namespace support {

void UPCASE_STR(std::string& s) {
  for (char& c : s) c = UPCASE_CHAR(c);
}

void LOCASE_STR(std::string& s) {
  for (char& c : s) c = LOCASE_CHAR(c);
}

std::string upcased(std::string_view s) {
  std::string r(s);
  UPCASE_STR(r);
  return r;
}

std::string locased(std::string_view s) {
  std::string r(s);
  LOCASE_STR(r);
  return r;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UPCASE_CHAR(a[i]) != UPCASE_CHAR(b[i])) return false;
  return true;
}

}  // namespace support
