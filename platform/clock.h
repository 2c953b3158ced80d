// DOS date and time, and delays.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

struct DosDateTime {
  std::uint16_t year = 1980;
  std::uint8_t month = 1, day = 1;
  std::uint8_t day_of_week = 2;  // 0 = Sunday
  std::uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DosDateTime now() = 0;
  // Milliseconds on a monotonic scale (for time limits and rate limits).
  virtual std::int64_t monotonic_ms() = 0;
  virtual void sleep_ms(unsigned ms) = 0;
  // Gives the processor to another thread or process for a moment; no time is waited for, so
  // a hand-moved clock stays where it is.
  virtual void yield();
};

// The machine's local time.
std::unique_ptr<Clock> make_system_clock();

// A clock that moves only when told: sleep_ms and advance_ms move both the date/time and the
// monotonic scale, so time limits, midnight and "today" are exact in tests.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(DosDateTime start = {2026, 12, 22, 2, 10, 0, 0, 0});
  DosDateTime now() override;
  std::int64_t monotonic_ms() override { return ms_; }
  void sleep_ms(unsigned ms) override { advance_ms(ms); }
  void advance_ms(std::int64_t ms) { ms_ += ms; }
  void set(DosDateTime t);

 private:
  std::int64_t base_days_ = 0;  // days since 1970-01-01 of the start, plus its time of day:
  std::int64_t base_ms_of_day_ = 0;
  std::int64_t ms_ = 0;
};

// Day of week (0 = Sunday) and validity helpers shared by clocks and dates.
int days_from_civil(int y, unsigned m, unsigned d);  // days since 1970-01-01
DosDateTime civil_from_days(std::int64_t days, std::int64_t ms_of_day);

}  // namespace platform
