#include "app/testing/variant_plan.h"

#include <algorithm>

namespace app {

std::uint8_t draw_variant(support::RandomGenerator& gen) {
  return static_cast<std::uint8_t>(gen.draw(999) & 0xFF);
}

std::vector<std::uint16_t> variant_order(std::uint8_t variant, int n, int range,
                                         support::RandomGenerator& gen) {
  gen.seed(variant);
  return support::NRS(static_cast<std::uint16_t>(n), static_cast<std::uint16_t>(range), gen);
}

TrialPlan trial_plan(int first, int questions, std::uint8_t variant, int range,
                     support::RandomGenerator& gen) {
  TrialPlan p;
  p.first = std::clamp(first, 1, std::max(range, 1));
  p.last = std::min(p.first + questions - 1, range);
  p.n = std::max(0, p.last - p.first + 1);
  p.variant = p.first > 1 ? 0 : variant;
  if (p.variant != 0) {
    p.order = variant_order(p.variant, p.n, range, gen);
  } else {
    for (int q = p.first; q <= p.last; ++q) p.order.push_back(static_cast<std::uint16_t>(q));
  }
  return p;
}

}  // namespace app
