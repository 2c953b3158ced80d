// Waiting for a lock: the pauses go by on the platform's clock, the first ones only giving up
// the processor.
#include "db/lock_wait.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/platform.h"

namespace {

// A clock that counts the pauses asked of it.
class CountingClock final : public platform::Clock {
 public:
  platform::DosDateTime now() override { return {}; }
  std::int64_t monotonic_ms() override { return ms; }
  void sleep_ms(unsigned n) override { ms += n; }
  void yield() override { ++yields; }
  std::int64_t ms = 0;
  int yields = 0;
};

TEST(LockWait, YieldsFirstThenSleepsOnThePlatformsClock) {
  platform::Platform machine;
  auto clock = std::make_unique<CountingClock>();
  CountingClock& counted = *clock;
  machine.clock = std::move(clock);
  platform::PlatformScope scope(machine);
  db::internal::LockWait wait(1000);
  constexpr int kSleeps = 3;
  for (int attempt = 0; attempt < db::internal::LockWait::kYields + kSleeps; ++attempt) wait.pause(attempt);
  EXPECT_EQ(counted.yields, db::internal::LockWait::kYields);
  EXPECT_EQ(counted.ms, kSleeps);
}

}  // namespace
