// Which questions a test asks, in which order, and under which variant: pure functions over
// the program's random generator, so that one variant of a topic always gives the same test.
#pragma once

#include <cstdint>
#include <vector>

#include "support/random_draw.h"

namespace app {

// The variant of a student's test: a number drawn from 1..999, its low 8 bits. The caller has
// seeded the generator from the clock.
std::uint8_t draw_variant(support::RandomGenerator& gen);

// A student's questions: the generator seeded with the variant, then n distinct numbers of
// 1..range in drawing order (NRS). The shuffles of the questions' variants continue the same
// sequence, so the variant fixes them too.
std::vector<std::uint16_t> variant_order(std::uint8_t variant, int n, int range,
                                         support::RandomGenerator& gen);

// A trial run as its form set it: first question, questions, variant.
struct TrialPlan {
  int first = 1, last = 0, n = 0;
  std::uint8_t variant = 0;  // 0 when first is above 1: those questions are asked in order
  std::vector<std::uint16_t> order;
};
// first limited to 1..range; last = min(first + questions - 1, range); variant 0 asks
// first..last in order, another draws as variant_order does.
TrialPlan trial_plan(int first, int questions, std::uint8_t variant, int range,
                     support::RandomGenerator& gen);

}  // namespace app
