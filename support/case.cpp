/*
 * Applies the one-character case mapping in place, byte by byte; the value-returning forms run the
 * same loops through changed_copy.
 */
#include "support/case.h"

#include "support/strings.h"

namespace support {

void UPCASE_STR(std::string& s) {
  for (char& c : s) c = UPCASE_CHAR(c);
}

void LOCASE_STR(std::string& s) {
  for (char& c : s) c = LOCASE_CHAR(c);
}

std::string upcased(std::string_view s) { return changed_copy(s, UPCASE_STR); }

std::string locased(std::string_view s) { return changed_copy(s, LOCASE_STR); }

}  // namespace support
