/*
 * Checks when the speaker rings the terminal bell, with a counter in place of the bell and a clock
 * that moves only when told. Named signals ring at most once per gap, and a disabled speaker never
 * rings.
 */
#include "platform/bell_speaker.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// Time stands still between calls, so a test can stop one millisecond short of the gap.
class StepClock final : public Clock {
 public:
  DosDateTime now() override { return {}; }
  std::int64_t monotonic_ms() override { return ms; }
  void sleep_ms(unsigned d) override { ms += d; }
  std::int64_t ms = 1000;
};

TEST(BellSpeaker, NamedSignalsRingAtMostOncePerGap) {
  StepClock clock;
  int rings = 0;
  auto speaker = make_bell_speaker(clock, true, [&] { ++rings; });
  const std::vector<Tone> beep = {{880, 100}, {440, 100}};
  speaker->play(beep, true);
  EXPECT_EQ(rings, 1);  // one BEL for a signal of several tones
  // The first ring was at 1000. One millisecond before the gap is over the signal is dropped; the
  // next millisecond completes the gap and it rings.
  clock.ms += kBellGapMs - 1;
  speaker->play(beep, true);
  EXPECT_EQ(rings, 1);
  clock.ms += 1;
  speaker->play(beep, true);
  EXPECT_EQ(rings, 2);
  clock.ms += 1000;
  speaker->play(beep, false);  // a click or a bare tone
  speaker->play({}, true);
  EXPECT_EQ(rings, 2);
}

TEST(BellSpeaker, DisabledIsSilent) {
  StepClock clock;
  int rings = 0;
  auto speaker = make_bell_speaker(clock, false, [&] { ++rings; });
  const std::vector<Tone> beep = {{880, 100}};
  speaker->play(beep, true);
  EXPECT_EQ(rings, 0);
}

}  // namespace
}  // namespace platform
