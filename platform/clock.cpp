#include "platform/clock.h"

#include <cerrno>
#include <ctime>
#include <thread>

namespace platform {

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// Division in C++ truncates towards zero, but times before midnight need the day before: -10 ms
// over a day gives -1 here, not 0.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

class SystemClock final : public Clock {
 public:
  DosDateTime now() override {
    struct timespec ts {};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    struct tm local {};
    const std::time_t t = ts.tv_sec;
    DosDateTime d;
    // On failure the caller gets a default DosDateTime.
    if (!::localtime_r(&t, &local)) return d;
    d.year = static_cast<std::uint16_t>(local.tm_year + 1900);
    d.month = static_cast<std::uint8_t>(local.tm_mon + 1);
    d.day = static_cast<std::uint8_t>(local.tm_mday);
    d.day_of_week = static_cast<std::uint8_t>(local.tm_wday);
    d.hour = static_cast<std::uint8_t>(local.tm_hour);
    d.minute = static_cast<std::uint8_t>(local.tm_min);
    d.second = static_cast<std::uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec);  // leap second
    d.hundredths = static_cast<std::uint8_t>(ts.tv_nsec / 10'000'000);
    return d;
  }

  std::int64_t monotonic_ms() override {
    struct timespec ts {};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
  }

  void sleep_ms(unsigned ms) override {
    struct timespec left {
      // tv_nsec must stay below one second, so 2500 ms is split into 2 s and 500,000,000 ns.
      static_cast<std::time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1'000'000
    };
    // A signal cuts nanosleep short; the rest of the delay is slept all the same.
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
  }
};

}  // namespace

std::unique_ptr<Clock> make_system_clock() { return std::make_unique<SystemClock>(); }

// Days from civil date, proleptic Gregorian (H. Hinnant's algorithm).
int days_from_civil(int y, unsigned m, unsigned d) {
  // Years run from March, so January and February belong to the year before and a leap day comes
  // last.
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years, 146097 days; the last term moves day 0 to 1970-01-01. That date has era 4
  // and doe 135080: 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int>(doe) - 719468;
}

DosDateTime civil_from_days(std::int64_t days, std::int64_t ms_of_day) {
  // Carries whole days out of ms_of_day before it is reduced: -10 becomes the previous day at
  // 86,399,990 ms, 23:59:59.99.
  days += floor_div(ms_of_day, kMsPerDay);
  ms_of_day -= floor_div(ms_of_day, kMsPerDay) * kMsPerDay;

  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);

  DosDateTime out;
  out.year = static_cast<std::uint16_t>(y);
  out.month = static_cast<std::uint8_t>(m);
  out.day = static_cast<std::uint8_t>(d);
  const std::int64_t weekday = days + 4;  // 1970-01-01 was a Thursday
  // 0 is Sunday, and floor_div keeps earlier dates in 0..6: day -5 gives -1 + 7 = 6, a Saturday.
  out.day_of_week = static_cast<std::uint8_t>(weekday - floor_div(weekday, 7) * 7);
  out.hour = static_cast<std::uint8_t>(ms_of_day / 3'600'000);
  out.minute = static_cast<std::uint8_t>(ms_of_day / 60'000 % 60);
  out.second = static_cast<std::uint8_t>(ms_of_day / 1000 % 60);
  out.hundredths = static_cast<std::uint8_t>(ms_of_day / 10 % 100);
  return out;
}

namespace {

std::int64_t ms_of_day_of(const DosDateTime& t) {
  return ((static_cast<std::int64_t>(t.hour) * 60 + t.minute) * 60 + t.second) * 1000 + t.hundredths * 10;
}

}  // namespace

void Clock::yield() { std::this_thread::yield(); }

ManualClock::ManualClock(DosDateTime start) { set(start); }

void ManualClock::set(DosDateTime t) {
  // The monotonic scale goes on; only the date and time of day jump.
  base_days_ = days_from_civil(t.year, t.month, t.day);
  // Subtracting ms_ cancels what now() adds. With ms_ at 5000, setting 00:00:02 stores -3000, and
  // now() reads 2000 again.
  base_ms_of_day_ = ms_of_day_of(t) - ms_;
}

DosDateTime ManualClock::now() { return civil_from_days(base_days_, base_ms_of_day_ + ms_); }

}  // namespace platform
