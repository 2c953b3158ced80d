// The test clock: the time limit of the test under way, in seconds since midnight of the DOS
// time. One per process, created at start-up (and by each test) and installed with
// TestClockScope. The key wait sees it through the toolkit's time_over hook, which the test
// sets for its duration (TAKE_TEST), so every screen of a test ends with key 0 when the time
// is over.
#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "platform/installed.h"

namespace app {

inline constexpr std::uint32_t kSecondsPerDay = 86'400;

struct TestClock {
  // Both 0: no clock runs. The deadline may lie past midnight (above kSecondsPerDay).
  std::uint32_t start = 0;
  std::uint32_t deadline = 0;
  bool running() const { return start != 0 || deadline != 0; }
};

TestClock& test_clock();
bool has_test_clock();
using TestClockScope = platform::Installed<TestClock>::Scope;

// Seconds since midnight of a DOS time, plus 1 when its hundredths are 50 or more.
std::uint32_t clock_second(const platform::DosDateTime& t);
// `now` on the scale of a clock started at `start`: a now before the start lies past
// midnight and counts a day more.
std::uint32_t since_start_scale(std::uint32_t start, std::uint32_t now);

// START_TEST_CLOCK: 0 stops the clock; otherwise start = now, deadline = now + seconds.
void START_TEST_CLOCK(std::uint32_t seconds);
// TEST_TIME_OVER: false with no clock; true when now has reached the deadline, and the clock
// is then stopped (the time over is reported once).
bool TEST_TIME_OVER();
// TEST_TIME_LEFT: 0 with no clock, else the seconds to the deadline (0 once it has passed).
std::uint32_t TEST_TIME_LEFT();

}  // namespace app
