// Packed dates: 16 bits, (year - 1900) * 512 + month * 32 + day, 0 = no date; they compare
// correctly as unsigned numbers and hold 1900..2027.
//
// Two-digit years: 00..27 mean 2000..2027 (stored as 100..127), 28..99 mean 1928..1999, so
// every date of this century that the format can hold is typed as people write it; a
// two-digit year is a leap year when it is divisible by 4 (00 is 2000, a leap year).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class Clock;
}

namespace support {

// Two-digit years below the pivot belong to the 2000s.
inline constexpr int kCenturyPivot = 28;
// The last day the packed form holds: 31.12.2027.
inline constexpr std::uint16_t kLastPackedDate = 127 * 512 + 12 * 32 + 31;

// Month names, index 0 = January; genitive for dates in words, and nominative.
extern const std::array<std::string_view, 12> kMonthGenitive;
extern const std::array<std::string_view, 12> kMonthNominative;

struct DateParts {
  int day = 0, month = 0, year = 0;  // year: two digits from UNPACK_DATE
};

// year is counted from 1900 or given as two digits: below the pivot (and not an all-zero
// date) it is taken as year + 100. The sum wraps in 16 bits as the packed form does.
std::uint16_t PACK_DATE(int day, int month, int year);
// year = (packed / 512) mod 100, month = ((packed / 32) mod 16) mod 13, day = packed mod 32.
DateParts UNPACK_DATE(std::uint16_t packed);
// Days of the month (1..12) in the two-digit year; 0 for a month outside 1..12.
int days_in_month(int month, int two_digit_year);
// " d.mm.yy" in 8 characters; a part that is 0 shows as two blanks (no date: "  .  .  ").
std::string DATE_TEXT(std::uint16_t packed);
// The date typed by the user (the first 8 characters are kept): the last group of one or
// two digits is the year, the group before it the month, the one before that the day;
// any other character separates. A last group of exactly four digits is the year as
// written ("1.2.1995"): 1900..2027, others are refused; a last group of three digits is
// refused. No digits or all zero: 0 without
// error. An impossible date sets error and gives 0.
std::uint16_t PARSE_DATE(std::string_view text, bool& error);

// Today as a packed date. After 31.12.2027, which the packed form cannot hold, the result
// stays at 31.12.2027 (today_out_of_range tells when); before 1900 it is 1.1.1900.
std::uint16_t TODAY(platform::Clock& clock);
std::uint16_t TODAY();  // platform::current().clock
// True when today lies beyond the last packed date, so TODAY is held at 31.12.2027.
bool today_out_of_range(platform::Clock& clock);
// Today in words: day + " " + genitive month + " " + four-digit year + " года".
std::string TODAY_TEXT(platform::Clock& clock);
std::string TODAY_TEXT();

}  // namespace support
