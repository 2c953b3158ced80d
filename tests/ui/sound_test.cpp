/*
 * Plays three beeps and one plain tone, then compares the harness speaker's record, one entry per
 * call in call order; the named flag is what tells a beep from a bare tone, besides the tones
 * themselves.
 */
#include "ui/sound.h"

#include <gtest/gtest.h>

#include "tests/harness/harness.h"

namespace {

using platform::Tone;
using Sound = harness::HarnessTest;

TEST_F(Sound, BeepsAreNamedTonesAreNot) {
  ui::BEEP_ERROR();
  ui::BEEP_DONE();
  ui::BEEP_LOW();
  ui::TONE(2000, 5);
  const auto& played = h.speaker().played;
  ASSERT_EQ(played.size(), 4u);
  EXPECT_EQ(played[0].tones, (std::vector<Tone>{{1000, 100}, {734, 100}}));
  EXPECT_EQ(played[1].tones, (std::vector<Tone>{{500, 100}, {1000, 100}}));
  EXPECT_EQ(played[2].tones, (std::vector<Tone>{{50, 200}}));
  EXPECT_EQ(played[3].tones, (std::vector<Tone>{{2000, 5}}));
  EXPECT_TRUE(played[0].named && played[1].named && played[2].named);
  EXPECT_FALSE(played[3].named);
  EXPECT_EQ(h.clock().monotonic_ms(), 0);  // tones do not hold the program up
}

}  // namespace
