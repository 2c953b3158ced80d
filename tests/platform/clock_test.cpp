/*
 * Checks the calendar arithmetic and the two clocks built around it. Day numbers count from 1
 * January 1970 and are turned into dates and back. The manual clock is stepped over midnights, a
 * year's end and a leap day, where carrying errors would show. The system clock is compared with
 * the C library within a small tolerance, as real time goes on during the test.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using platform::DosDateTime;
using platform::ManualClock;

// Puts all fields in one string, so a failed comparison shows the whole date. The weekday counts
// from 0 for Sunday: 1 January 1970, a Thursday, is w4.
std::string show(const DosDateTime& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d w%d %02d:%02d:%02d.%02d", t.year, t.month, t.day,
                t.day_of_week, t.hour, t.minute, t.second, t.hundredths);
  return buf;
}

TEST(CivilDays, KnownDaysAndRoundTrip) {
  EXPECT_EQ(platform::days_from_civil(1970, 1, 1), 0);
  EXPECT_EQ(platform::days_from_civil(1980, 1, 1), 3652);
  EXPECT_EQ(platform::days_from_civil(2000, 3, 1), 11017);
  EXPECT_EQ(platform::days_from_civil(1969, 12, 31), -1);
  EXPECT_EQ(show(platform::civil_from_days(platform::days_from_civil(2024, 2, 29), 0)),
            "2024-02-29 w4 00:00:00.00");
  EXPECT_EQ(show(platform::civil_from_days(platform::days_from_civil(1900, 3, 1), 0)),
            "1900-03-01 w4 00:00:00.00");
  // Time of day beyond one day carries into the date, either way.
  EXPECT_EQ(show(platform::civil_from_days(0, 86'400'000 + 3'723'450)), "1970-01-02 w5 01:02:03.45");
  // Ten milliseconds before the epoch belong to the day before, so a negative time must borrow a
  // day and not give negative fields.
  EXPECT_EQ(show(platform::civil_from_days(0, -10)), "1969-12-31 w3 23:59:59.99");
  // Runs from 1967 into the 2130s, so it covers negative day numbers, the leap year 2000 and the
  // year 2100, which is not one.
  for (int d = -800; d < 60000; d += 7) {
    const DosDateTime t = platform::civil_from_days(d, 0);
    ASSERT_EQ(platform::days_from_civil(t.year, t.month, t.day), d) << show(t);
  }
}

TEST(ManualClock, MovesOnlyWhenToldAcrossMidnightAndYears) {
  ManualClock clock({2026, 12, 31, 0, 23, 59, 59, 50});
  EXPECT_EQ(show(clock.now()), "2026-12-31 w4 23:59:59.50");  // the given weekday is recomputed
  EXPECT_EQ(clock.monotonic_ms(), 0);
  EXPECT_EQ(show(clock.now()), "2026-12-31 w4 23:59:59.50");
  // 59.50 s and 600 ms make 60.10 s, which carries through minute, hour, day, month and year.
  clock.advance_ms(600);
  EXPECT_EQ(show(clock.now()), "2027-01-01 w5 00:00:00.10");
  clock.sleep_ms(90 * 60 * 1000);
  EXPECT_EQ(show(clock.now()), "2027-01-01 w5 01:30:00.10");
  EXPECT_EQ(clock.monotonic_ms(), 600 + 90 * 60 * 1000);
}

TEST(ManualClock, SettingTheTimeKeepsTheMonotonicScale) {
  ManualClock clock;
  EXPECT_EQ(show(clock.now()), "2026-12-22 w2 10:00:00.00");
  clock.advance_ms(5000);
  // Setting the time moves the calendar only. Intervals measured on the monotonic scale stay
  // right, even though the date here jumps back by years.
  clock.set({2024, 2, 28, 0, 23, 59, 0, 0});
  EXPECT_EQ(clock.monotonic_ms(), 5000);
  EXPECT_EQ(show(clock.now()), "2024-02-28 w3 23:59:00.00");
  clock.advance_ms(60'000);
  EXPECT_EQ(show(clock.now()), "2024-02-29 w4 00:00:00.00");
}

TEST(SystemClock, LocalTimeMonotonicScaleAndSleep) {
  auto clock = platform::make_system_clock();
  const std::time_t before = std::time(nullptr);
  const DosDateTime t = clock->now();
  struct tm local {};
  localtime_r(&before, &local);
  EXPECT_EQ(t.year, local.tm_year + 1900);
  EXPECT_EQ(t.day_of_week,
            platform::civil_from_days(platform::days_from_civil(t.year, t.month, t.day), 0).day_of_week);
  const int now_s = t.hour * 3600 + t.minute * 60 + t.second;
  const int then_s = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  // The difference is taken modulo a day: with 23:59:59 before and 00:00:01 after, 1 - 86399 +
  // 86400 = 2, which still passes.
  EXPECT_LE((now_s - then_s + 86400) % 86400, 2);  // midnight may pass in between
  EXPECT_LT(t.hundredths, 100);

  const auto m0 = clock->monotonic_ms();
  clock->sleep_ms(30);
  const auto m1 = clock->monotonic_ms();
  // A sleep may last longer than asked but not shorter, so the lower bound is exact and the upper
  // one leaves room for a busy machine.
  EXPECT_GE(m1 - m0, 30);
  EXPECT_LT(m1 - m0, 2000);
}

}  // namespace
