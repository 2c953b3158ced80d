// Fuzzes the typed-date parser: any bytes give either an error and 0, or a storable date
// that shows and parses back to itself (from 1928 on; earlier years come only with four
// digits, and their two-digit text reads in the 2000s).
#include "support/dates.h"

#include "fuzz/fuzz_kit.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  bool error = false;
  const std::uint16_t packed = support::PARSE_DATE(text, error);
  if (error) {
    require(packed == 0);
    return 0;
  }
  if (packed == 0) return 0;
  const int year_field = packed / 512, month = packed / 32 % 16, day = packed % 32;
  require(year_field <= 127);
  require(month >= 1 && month <= 12);
  require(day >= 1 && day <= support::days_in_month(month, year_field % 100));
  const std::string shown = support::DATE_TEXT(packed);
  require(shown.size() == 8);
  bool again_error = true;
  const std::uint16_t again = support::PARSE_DATE(shown, again_error);
  if (year_field >= support::kCenturyPivot) {
    require(again == packed && !again_error);
  } else {
    // 1900..1927, typed with four digits: the two digits shown read as 2000..2027 (1900,
    // shown without a year, reads as no date at all).
    require(year_field == 0 ? again_error : again == packed + 100 * 512);
  }
  return 0;
}
