// Case mapping of CP866 for the program's texts, by the one case table of platform/cp866_case.h
// (a..z, а..п, р..я and ё to capitals and back; every other code maps to itself).
#pragma once

#include <string>
#include <string_view>

#include "platform/cp866_case.h"

namespace support {

constexpr char UPCASE_CHAR(char c) { return platform::cp866_upper(c); }
constexpr char LOCASE_CHAR(char c) { return platform::cp866_lower(c); }

// In place.
void UPCASE_STR(std::string& s);
void LOCASE_STR(std::string& s);
// Value-returning forms.
std::string upcased(std::string_view s);
std::string locased(std::string_view s);

// Case-insensitive equality by the same table.
using platform::equal_ignoring_case;

}  // namespace support
