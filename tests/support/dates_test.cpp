/*
 * Checks the 16-bit packed date from all sides: building it from day, month and year, parsing
 * typed text into it, unpacking it and showing it as text. Most expected values come from the
 * local packed helper, which neither picks a century nor checks ranges, so the library's rules are
 * compared with plain arithmetic. The later tests set a ManualClock by hand to check the current
 * date in packed form, its limit at the last storable day, and its wording in Russian.
 */
#include "support/dates.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/cp866.h"
#include "platform/platform.h"

namespace {

using namespace support;

// The year field counts from 1900 and stands above four bits of month and five of day: 5 March
// 2005 is 105 * 512 + 3 * 32 + 5 = 53861. The arguments run year, month, day, the reverse of
// PACK_DATE.
constexpr std::uint16_t packed(int year_field, int month, int day) {
  return static_cast<std::uint16_t>(year_field * 512 + month * 32 + day);
}

TEST(PackedDates, PackWithTheCenturyPivot) {
  EXPECT_EQ(PACK_DATE(1, 2, 95), packed(95, 2, 1));
  EXPECT_EQ(PACK_DATE(5, 3, 5), packed(105, 3, 5));
  EXPECT_EQ(PACK_DATE(1, 1, 0), packed(100, 1, 1));       // 00 is 2000
  EXPECT_EQ(PACK_DATE(31, 12, 27), packed(127, 12, 31));  // 27 is 2027
  EXPECT_EQ(PACK_DATE(1, 1, 28), packed(28, 1, 1));       // 28 is 1928
  EXPECT_EQ(PACK_DATE(1, 1, 126), packed(126, 1, 1));     // counted from 1900
  // Zero is the empty date. Year 0 with a real day goes through the pivot to field 100, so all
  // zeros must not be turned into 2000.
  EXPECT_EQ(PACK_DATE(0, 0, 0), 0);
}

TEST(PackedDates, UnpackGivesTwoDigitYears) {
  const DateParts p = UNPACK_DATE(packed(105, 3, 5));
  EXPECT_EQ(p.day, 5);
  EXPECT_EQ(p.month, 3);
  EXPECT_EQ(p.year, 5);
  EXPECT_EQ(UNPACK_DATE(packed(95, 14, 1)).month, 1);  // (month mod 16) mod 13
  EXPECT_EQ(UNPACK_DATE(0).day, 0);
  // The year holds the top bits, so packed values compare in date order across the century: 51103
  // < 51233. The two-digit years, 99 and 0, would compare the wrong way round.
  EXPECT_LT(PACK_DATE(31, 12, 99), PACK_DATE(1, 1, 0));  // 1999 before 2000 as numbers
}

// The text is eight columns wide: the day is padded with a blank, the month with a zero, and a
// zero month is left blank. The year is blank only when the whole value is 0.
TEST(PackedDates, DateText) {
  struct Row {
    std::uint16_t value;
    const char* text;
  } rows[] = {
      {packed(105, 3, 5), " 5.03.05"},
      {packed(95, 12, 25), "25.12.95"},
      {packed(100, 1, 1), " 1.01.00"},  // the year 2000 shows as 00, not blank
      {0, "  .  .  "},
      {packed(95, 0, 3), " 3.  .95"},
      {packed(127, 12, 31), "31.12.27"},
  };
  for (const Row& r : rows) EXPECT_EQ(DATE_TEXT(r.value), r.text) << r.value;
}

// A rejected date and an empty one both give 0, so only the error flag tells them apart.
TEST(PackedDates, ParseTypedDates) {
  struct Row {
    const char* typed;
    bool error;
    std::uint16_t value;
  } rows[] = {
      {"1.2.95", false, packed(95, 2, 1)},
      {"01/02/95", false, packed(95, 2, 1)},
      {"1 2 95", false, packed(95, 2, 1)},
      {"010295", false, packed(95, 2, 1)},  // groups of at most two digits from the right
      {"29.02.96", false, packed(96, 2, 29)},
      {"29.02.95", true, 0},
      {"31.04.95", true, 0},
      {"29.02.00", false, packed(100, 2, 29)},  // 2000 is a leap year
      {"5.3.05", false, packed(105, 3, 5)},
      {"26.1.26", false, packed(126, 1, 26)},  // 2026, not 1926
      {"1.1.27", false, packed(127, 1, 1)},
      {"1.1.28", false, packed(28, 1, 1)},
      {"", false, 0},
      {"  .  .  ", false, 0},
      {"00.00.00", false, 0},
      {"0.5.95", true, 0},
      {"1.13.95", true, 0},
      {"1.0.95", true, 0},
      {"95", true, 0},
      {"1.2.95xyz", false, packed(95, 2, 1)},
      {"x1.2.95", false, packed(95, 2, 1)},
      {"12.10.951", false, packed(95, 10, 12)},  // only the first 8 characters are kept
      // Four-digit years, as an 8-column date field lets them be typed (d.m.yyyy).
      {"1.2.1995", false, packed(95, 2, 1)},
      {"1.2.2026", false, packed(126, 2, 1)},
      {"1/2/1905", false, packed(5, 2, 1)},  // 1905, not 2005
      {"1.1.1900", false, packed(0, 1, 1)},
      {"31.12.2027", false, packed(120, 12, 31)},  // cut to "31.12.20": 2020
      {"1.1.2027", false, packed(127, 1, 1)},
      {"1.1.2028", true, 0},  // beyond the packed form
      {"1.1.1899", true, 0},
      {"1.1.1205", true, 0},  // not 1.12.05
      {"1.2.995", true, 0},   // three digits are no year, not 2.9.95
      {"1.2 1995", false, packed(95, 2, 1)},
      {"12.1995", true, 0},  // no day
      {"0.0.0000", false, 0},
      {"1995", true, 0},
  };
  for (const Row& r : rows) {
    // Starting from the opposite of the expected flag shows that PARSE_DATE sets it on success as
    // well as on failure.
    bool error = !r.error;
    const std::uint16_t v = PARSE_DATE(r.typed, error);
    EXPECT_EQ(error, r.error) << r.typed;
    EXPECT_EQ(v, r.value) << r.typed;
  }
}

// The years start at field 28 because the text keeps only two year digits: field 5 (1905) would
// show as 05 and come back as 105 (2005). From 28 to 127 each pair of digits stands for one year.
TEST(PackedDates, ParseAndTextRoundTripOverEveryStorableDay) {
  for (int yf = 28; yf <= 127; ++yf)
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= days_in_month(m, yf % 100); ++d) {
        const std::uint16_t v = packed(yf, m, d);
        bool error = true;
        ASSERT_EQ(PARSE_DATE(DATE_TEXT(v), error), v) << DATE_TEXT(v);
        ASSERT_FALSE(error);
      }
}

// The time is 23:59 so that advancing the clock by one minute reaches the next day.
platform::DosDateTime on(int year, int month, int day) {
  platform::DosDateTime t;
  t.year = static_cast<std::uint16_t>(year);
  t.month = static_cast<std::uint8_t>(month);
  t.day = static_cast<std::uint8_t>(day);
  t.hour = 23;
  t.minute = 59;
  return t;
}

TEST(Today, PacksTheClockDateAndHoldsAtTheLastStorableDay) {
  platform::ManualClock clock(on(2026, 12, 22));
  EXPECT_EQ(TODAY(clock), packed(126, 12, 22));
  EXPECT_FALSE(today_out_of_range(clock));
  clock.advance_ms(60 * 1000);  // past midnight
  EXPECT_EQ(TODAY(clock), packed(126, 12, 23));
  clock.set(on(1995, 2, 1));
  EXPECT_EQ(TODAY(clock), packed(95, 2, 1));
  clock.set(on(2000, 2, 29));
  EXPECT_EQ(TODAY(clock), packed(100, 2, 29));
  // This day packs to 127 * 512 + 12 * 32 + 31 = 65439 and is still in range. Later days give the
  // same value, so today_out_of_range is needed to tell them from it.
  clock.set(on(2027, 12, 31));
  EXPECT_EQ(TODAY(clock), kLastPackedDate);
  EXPECT_FALSE(today_out_of_range(clock));
  clock.advance_ms(60 * 1000);  // 1.1.2028 would wrap to 1900
  EXPECT_EQ(TODAY(clock), kLastPackedDate);
  EXPECT_TRUE(today_out_of_range(clock));
  EXPECT_EQ(DATE_TEXT(TODAY(clock)), "31.12.27");
  clock.set(on(2040, 6, 1));
  EXPECT_EQ(TODAY(clock), kLastPackedDate);
}

TEST(Today, ReadsTheInstalledPlatformsClock) {
  platform::Platform p;
  p.clock = std::make_unique<platform::ManualClock>(on(2026, 9, 1));
  // The scope is declared after the platform it installs, so it ends before that platform is
  // destroyed.
  platform::PlatformScope scope(p);
  EXPECT_EQ(TODAY(), packed(126, 9, 1));
  EXPECT_EQ(TODAY_TEXT(), "1 сентября 2026 года"_cp);
}

TEST(Today, InWordsWithTheGenitiveMonth) {
  platform::ManualClock clock(on(2026, 3, 5));
  EXPECT_EQ(TODAY_TEXT(clock), "5 марта 2026 года"_cp);
  clock.set(on(2031, 12, 31));  // words are not bound by the packed form
  EXPECT_EQ(TODAY_TEXT(clock), "31 декабря 2031 года"_cp);
  // The month tables count from 0, so index 4 is May, month 5 on the clock.
  EXPECT_EQ(kMonthNominative[4], "май"_cp);
  EXPECT_EQ(kMonthGenitive[4], "мая"_cp);
  // A CP866 letter is one byte, so size() counts letters; September, with 8, reaches the limit in
  // both forms.
  for (auto m : kMonthGenitive) EXPECT_LE(m.size(), 8u);
  for (auto m : kMonthNominative) EXPECT_LE(m.size(), 8u);
}

}  // namespace
