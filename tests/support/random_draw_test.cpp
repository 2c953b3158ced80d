#include "support/random_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "platform/clock.h"
#include "platform/cp866.h"
#include "support_env.h"

namespace {

using support::NRS;
using support::RandomGenerator;

// A change to the generator, to draw or to the way NRS uses its draws shows up here, and would
// change the selections that stored seeds give.
TEST(RandomGenerator, GoldenSequences) {
  // Fixed by this code alone, so a variant gives the same questions on every machine.
  RandomGenerator g(42);
  for (std::uint32_t want : {0x713066eau, 0x3c7a0d56u, 0xf424216au, 0x25c89145u}) EXPECT_EQ(g.next(), want);
  RandomGenerator g7(7);
  std::vector<std::uint32_t> draws;
  for (int i = 0; i < 10; ++i) draws.push_back(g7.draw(999));
  EXPECT_EQ(draws, (std::vector<std::uint32_t>{771, 533, 766, 587, 46, 453, 738, 804, 640, 553}));

  support_test::SupportEnv env;
  RandomGenerator g5(5);
  EXPECT_EQ(NRS(10, 30, g5), (std::vector<std::uint16_t>{10, 23, 3, 25, 7, 15, 22, 14, 9, 27}));
  // Seeding starts the sequence afresh, so the form without a generator argument must repeat the
  // selection made with g5.
  env.runtime.random.seed(5);  // the runtime's generator is the same generator
  EXPECT_EQ(NRS(10, 30), (std::vector<std::uint16_t>{10, 23, 3, 25, 7, 15, 22, 14, 9, 27}));
}

TEST(RandomGenerator, ClockSeedsDifferEachMomentAndRepeatForTheSame) {
  // This clock moves only when told to, so the first two seeds come from the same moment and the
  // third from one 10 ms later.
  platform::ManualClock clock;
  RandomGenerator a, b;
  a.seed_from_clock(clock);
  b.seed_from_clock(clock);
  EXPECT_EQ(a.next(), b.next());
  clock.advance_ms(10);
  b.seed_from_clock(clock);
  EXPECT_NE(a.next(), b.next());
}

// The checks before and after the scope rely on no runtime being installed around this test.
TEST(Runtime, UsingTheLibraryWithoutOneIsAProgrammingError) {
  EXPECT_FALSE(support::has_runtime());
  EXPECT_THROW(support::random_draw(5), std::logic_error);
  support::Runtime rt;
  {
    support::RuntimeScope scope(rt);
    EXPECT_TRUE(support::has_runtime());
    EXPECT_EQ(&support::runtime(), &rt);
  }
  EXPECT_FALSE(support::has_runtime());
}

TEST(RandomGenerator, DrawIsUniform) {
  RandomGenerator g(2024);
  constexpr int kN = 7, kTrials = 70000;
  std::vector<int> seen(kN + 1, 0);
  for (int i = 0; i < kTrials; ++i) {
    const std::uint32_t v = g.draw(kN);
    // These two must stop the test, since v is used as an index just below.
    ASSERT_GE(v, 1u);
    ASSERT_LE(v, static_cast<std::uint32_t>(kN));
    ++seen[v];
  }
  double chi = 0;
  // Each of the 7 values is expected 10000 times, so a value seen 10100 times adds 100 * 100 /
  // 10000 = 1. The seed is fixed, so the sum is the same in every run.
  for (int v = 1; v <= kN; ++v) chi += std::pow(seen[v] - kTrials / kN, 2) / (kTrials / kN);
  EXPECT_LT(chi, 30.0);  // 6 degrees of freedom: far beyond any fair sample
  // A draw from nothing gives 0, outside the usual range that starts at 1.
  EXPECT_EQ(g.draw(0), 0u);
  EXPECT_EQ(g.draw(1), 1u);
}

TEST(Nrs, EveryOrderedSelectionIsEquallyLikely) {
  support_test::SupportEnv env;
  RandomGenerator g(99);
  constexpr int kTrials = 60000;  // 5 * 4 * 3 = 60 ordered selections, 1000 each expected
  std::map<std::vector<std::uint16_t>, int> seen;
  for (int i = 0; i < kTrials; ++i) ++seen[NRS(3, 5, g)];
  // The key is the sequence and not the set, so 1 2 3 and 3 2 1 count apart. All 60 must have come
  // up, because a missing one would add nothing to the sum below.
  ASSERT_EQ(seen.size(), 60u);
  double chi = 0;
  for (const auto& [selection, n] : seen) {
    EXPECT_EQ(std::set<std::uint16_t>(selection.begin(), selection.end()).size(), 3u);
    chi += std::pow(n - 1000.0, 2) / 1000.0;
  }
  EXPECT_LT(chi, 130.0);  // 59 degrees of freedom
}

// The selection as described: the e-th unmarked number, counting from 1.
std::vector<std::uint16_t> plain_walk(std::uint16_t count, std::uint16_t range, RandomGenerator& g) {
  // Index 0 stays unused so that a number is its own index. The count must not exceed the range,
  // or the walk would run out of unmarked numbers.
  std::vector<bool> marked(range + 1u, false);
  std::vector<std::uint16_t> out;
  for (std::uint32_t i = 1; i <= count; ++i) {
    std::uint32_t e = g.draw(range - i + 1);
    std::uint16_t k = 0;
    // With 2 marked and e = 2, number 1 lowers e to 1, 2 is passed over and 3 lowers it to 0, so 3
    // is taken.
    while (e > 0) {
      ++k;
      if (!marked[k]) --e;
    }
    marked[k] = true;
    out.push_back(k);
  }
  return out;
}

TEST(Nrs, TakesTheDrawnUnmarkedNumberAcrossTheWholeBitmap) {
  support_test::SupportEnv env;
  // The sizes lie on and beside multiples of 8 and 64, where a search by bytes or words could slip
  // by one.
  for (std::uint16_t range : {1, 7, 8, 9, 63, 64, 65, 200, 1000}) {
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
      // Two generators with the same seed give both methods the same draws, provided each draws
      // once per number in the same order.
      RandomGenerator a(seed), b(seed);
      EXPECT_EQ(NRS(range, range, a), plain_walk(range, range, b)) << range << " " << seed;
    }
  }
  RandomGenerator a(3), b(3);  // the largest range: the bitmap's last byte
  EXPECT_EQ(NRS(300, 65535, a), plain_walk(300, 65535, b));
}

TEST(Nrs, EdgesAndFaults) {
  support_test::SupportEnv env;
  std::vector<std::uint16_t> p = NRS(5, 5);
  std::sort(p.begin(), p.end());
  EXPECT_EQ(p, (std::vector<std::uint16_t>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(NRS(0, 9).empty());
  EXPECT_TRUE(NRS(0, 0).empty());
  EXPECT_EQ(support_test::fatal_message([] { NRS(6, 5); }), "NRS: 6 из 5"_cp);
  // Now the fatal report returns, and NRS must hand back an empty list instead of going on with
  // too few numbers.
  env.reporter.returning = true;
  EXPECT_TRUE(NRS(6, 5).empty());
  EXPECT_EQ(env.memory.used(), 0u);  // the bitmap is given back
}

TEST(Nrs, ShortageOfTheBitmapIsReported) {
  const support::SupportState tiny({.memory_bytes = 100});
  EXPECT_EQ(support_test::fatal_message([] { NRS(3, 5000); }), "Мало памяти для NRS BUFFER"_cp);
}

}  // namespace
