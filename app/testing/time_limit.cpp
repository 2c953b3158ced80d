#include "app/testing/time_limit.h"

#include "platform/platform.h"

namespace app {
namespace {

std::uint32_t now_second() { return clock_second(platform::current().clock->now()); }

}  // namespace

TestClock& test_clock() { return platform::Installed<TestClock>::get("no test clock installed"); }
bool has_test_clock() { return platform::Installed<TestClock>::has(); }

std::uint32_t clock_second(const platform::DosDateTime& t) {
  return 3600u * t.hour + 60u * t.minute + t.second + (t.hundredths >= 50 ? 1u : 0u);
}

std::uint32_t since_start_scale(std::uint32_t start, std::uint32_t now) {
  return now < start ? now + kSecondsPerDay : now;
}

void START_TEST_CLOCK(std::uint32_t seconds) {
  TestClock& c = test_clock();
  if (seconds == 0) {
    c = TestClock{};
    return;
  }
  const std::uint32_t now = now_second();
  c.start = now;
  c.deadline = now + seconds;
}

bool TEST_TIME_OVER() {
  TestClock& c = test_clock();
  if (!c.running()) return false;
  if (since_start_scale(c.start, now_second()) < c.deadline) return false;
  c = TestClock{};
  return true;
}

std::uint32_t TEST_TIME_LEFT() {
  const TestClock& c = test_clock();
  if (!c.running()) return 0;
  const std::uint32_t now = since_start_scale(c.start, now_second());
  return now >= c.deadline ? 0 : c.deadline - now;
}

}  // namespace app
