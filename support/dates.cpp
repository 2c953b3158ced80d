/*
 * Converts between packed dates, their parts, typed text and shown text. DATE_TEXT unpacks a date
 * before formatting it; PARSE_DATE reads digit groups from the right, checks them and then packs
 * them. A two-digit year gets its century inside PACK_DATE, while a four-digit one is packed
 * directly. The functions for today read the clock they are given and keep no state.
 */
#include "support/dates.h"

#include <span>

#include "platform/clock.h"
#include "platform/cp866.h"
#include "support/numbers.h"

namespace support {

const std::array<std::string_view, 12> kMonthGenitive = {
    "января"_cp, "февраля"_cp, "марта"_cp,    "апреля"_cp,  "мая"_cp,    "июня"_cp,
    "июля"_cp,   "августа"_cp, "сентября"_cp, "октября"_cp, "ноября"_cp, "декабря"_cp,
};

const std::array<std::string_view, 12> kMonthNominative = {
    "январь"_cp, "февраль"_cp, "март"_cp,     "апрель"_cp,  "май"_cp,    "июнь"_cp,
    "июль"_cp,   "август"_cp,  "сентябрь"_cp, "октябрь"_cp, "ноябрь"_cp, "декабрь"_cp,
};

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string two_digits(int v) {
  return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10);
}

}  // namespace

std::uint16_t PACK_DATE(int day, int month, int year) {
  const auto d = static_cast<std::uint8_t>(day);
  const auto m = static_cast<std::uint8_t>(month);
  auto y = static_cast<unsigned>(static_cast<std::uint8_t>(year));
  // Year 5 becomes 105 (2005) and 95 stays 95; an all-zero date is left alone so that it packs to
  // 0, no date.
  if (y < kCenturyPivot && (d != 0 || m != 0 || y != 0)) y += 100;
  return static_cast<std::uint16_t>(y * 512u + m * 32u + d);
}

DateParts UNPACK_DATE(std::uint16_t packed) {
  DateParts p;
  p.year = (packed / 512) % 100;
  // The field has 4 bits, so 13, 14 and 15 can occur; they come out as 0, 1 and 2, within the
  // month range.
  p.month = ((packed / 32) % 16) % 13;
  p.day = packed % 32;
  return p;
}

int days_in_month(int month, int two_digit_year) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && two_digit_year % 4 == 0) return 29;
  return kDays[month - 1];
}

std::string DATE_TEXT(std::uint16_t packed) {
  const DateParts p = UNPACK_DATE(packed);
  std::string s;
  s += p.day == 0 ? std::string("  ") : (p.day < 10 ? " " + LONG_STR(p.day) : LONG_STR(p.day));
  s += '.';
  s += p.month == 0 ? std::string("  ") : two_digits(p.month);
  s += '.';
  // The year field 100 is 2000, whose two digits are 00: only a year field of 0 is blank.
  s += packed / 512 == 0 ? std::string("  ") : two_digits(p.year);
  return s;
}

std::uint16_t PARSE_DATE(std::string_view text, bool& error) {
  text = text.substr(0, 8);
  int parts[3] = {0, 0, 0};  // year, month, day: read from the right
  std::size_t i = text.size();
  while (i > 0 && !is_digit(text[i - 1])) --i;
  std::size_t run = 0;  // digits of the last group, the year
  while (run < i && is_digit(text[i - 1 - run])) ++run;
  // Four digits are the year as written: read two by two they would give another date
  // ("1.1.1205" as 1.12.05) or none. Three are no year at all ("1.2.995" would be 2.9.95).
  if (run == 3) {
    error = true;
    return 0;
  }
  const bool four_digit_year = run == 4;
  if (four_digit_year) {
    for (std::size_t k = i - 4; k < i; ++k) parts[0] = parts[0] * 10 + (text[k] - '0');
    i -= 4;
  }
  // Groups are taken two digits at a time, so "010295" needs no separators: 95, 02, 01. When the
  // year was read above, the loop starts at the month.
  for (int& part : std::span(parts).subspan(four_digit_year ? 1 : 0)) {
    while (i > 0 && !is_digit(text[i - 1])) --i;
    // Parts not typed stay 0: "2.95" gives month 2 and day 0, which is refused below.
    if (i == 0) break;
    part = text[i - 1] - '0';
    --i;
    if (i > 0 && is_digit(text[i - 1])) {
      part += 10 * (text[i - 1] - '0');
      --i;
    }
  }
  const int year = parts[0], month = parts[1], day = parts[2];
  error = false;
  if (year == 0 && month == 0 && day == 0) return 0;
  std::uint16_t packed = 0;  // a valid date is never 0
  const bool plausible = month >= 1 && month <= 12 && day != 0;
  if (plausible && !four_digit_year && day <= days_in_month(month, year)) {
    packed = PACK_DATE(day, month, year);
  } else if (plausible && four_digit_year && year >= 1900 && year <= 2027) {
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    // Year 1 asks for a common year, leaving 29 February to the leap test. The date is packed
    // directly since PACK_DATE would turn 1905 into 2005.
    if (day <= (month == 2 && leap ? 29 : days_in_month(month, 1)))
      packed = static_cast<std::uint16_t>((year - 1900) * 512 + month * 32 + day);
  }
  error = packed == 0;
  return packed;
}

std::uint16_t TODAY(platform::Clock& clock) {
  const platform::DosDateTime t = clock.now();
  // Year 2028 would give 128 * 512 = 65536, which wraps to 0 in 16 bits, so the limit is tested
  // first.
  if (t.year > 2027) return kLastPackedDate;
  if (t.year < 1900) return 1 * 32 + 1;
  return static_cast<std::uint16_t>((t.year - 1900) * 512 + t.month * 32 + t.day);
}

bool today_out_of_range(platform::Clock& clock) { return clock.now().year > 2027; }

std::string TODAY_TEXT(platform::Clock& clock) {
  const platform::DosDateTime t = clock.now();
  // A month outside 1..12 falls back to January to keep the index inside the table.
  const int month = t.month >= 1 && t.month <= 12 ? t.month : 1;
  return LONG_STR(t.day) + " " + std::string(kMonthGenitive[month - 1]) + " " + LONG_STR(t.year) +
         std::string(" года"_cp);
}

}  // namespace support
