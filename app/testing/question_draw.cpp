#include "app/testing/question_draw.h"

#include "app/databases.h"
#include "app/testing/variant_plan.h"

namespace app {

QuestionDraw variant_draw(std::uint8_t variant, int n, int range, support::RandomGenerator& gen) {
  return {variant, variant_order(variant, n, range, gen)};
}

QuestionDraw printed_draw(std::uint8_t variant, int n, int range, support::RandomGenerator& gen) {
  if (variant != 0) return variant_draw(variant, n, range, gen);
  QuestionDraw d;
  for (int q = 1; q <= n; ++q) d.order.push_back(static_cast<std::uint16_t>(q));
  return d;
}

bool READ_DRAWN_QUESTION(const QuestionDraw& draw, int k, ReportMode mode) {
  // k counts from 1 while order counts from 0: with order {7, 3}, k = 2 reads question 3.
  const int q = draw.order[static_cast<std::size_t>(k - 1)];
  Databases& d = databases();
  d.serv_vars.VNQ.put(d.SERV, q);
  return READ_QUESTION_SHUFFLED(q, draw.variant != 0, mode);
}

}  // namespace app
