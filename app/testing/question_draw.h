// The questions of one variant of a topic, as a student's test asks them and as the printed
// materials print them: one draw and one way of reading the drawn questions, so that a
// printed variant v of q questions is what a student with variant v and q questions sees
// (the same questions in the same order, their variants in the same order).
#pragma once

#include <cstdint>
#include <vector>

#include "app/testing/question_reader.h"
#include "support/random_draw.h"

namespace app {

struct QuestionDraw {
  std::uint8_t variant = 0;          // not 0: the questions' variants are shuffled as they are read
  std::vector<std::uint16_t> order;  // the question numbers, in asking order
  int count() const { return static_cast<int>(order.size()); }
};

// A student's test, and a printed variant that is not 0: the generator seeded with the
// variant, n distinct numbers of 1..range (variant_order).
QuestionDraw variant_draw(std::uint8_t variant, int n, int range, support::RandomGenerator& gen);
// The printed materials: variant_draw, except that variant 0 prints questions 1..n in file
// order with their variants as written.
QuestionDraw printed_draw(std::uint8_t variant, int n, int range, support::RandomGenerator& gen);

// READ_QUESTION_SHUFFLED of question k (1..count) of the draw, made the service record's
// current question; shuffled when the draw has a variant. The shuffles continue the
// runtime generator's sequence from the draw: the questions must be read in order, right
// after the draw, with no other use of the generator between.
bool READ_DRAWN_QUESTION(const QuestionDraw& draw, int k, ReportMode mode);

}  // namespace app
