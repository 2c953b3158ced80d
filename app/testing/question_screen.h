// A reader's present question drawn as a test shows it: its display lines, the text above
// the variants in the answer menu, framed, centred, the top border on row 6, at most 20 rows,
// in the test's colours.
#pragma once

#include <cstdint>
#include <span>

#include "app/testing/exam_state.h"
#include "app/testing/question_reader.h"
#include "platform/keys.h"
#include "ui/key_set.h"

namespace app {

// MULTILINE_MENU on the question, drawn only: its marks (one flag per variant; empty: none)
// shown, sel as MULTILINE_MENU has it.
void draw_question(const QuestionReader& question, const TestColours& colours, std::span<bool> marks,
                   std::int16_t sel);

// MULTILINE_MENU on the question, run: the key that ended it, with its extended flag, and
// sel as MULTILINE_MENU has it.
platform::Key ask_question(const QuestionReader& question, const TestColours& colours,
                           const ui::KeySet& exit_keys, std::span<bool> marks, std::int16_t& sel);

// Where the text of variant 1's first line begins on the screen when draw_question draws the
// question (column, row; 1-based).
struct ScreenCell {
  int x = 0, y = 0;
};
ScreenCell first_variant_cell(const QuestionReader& question);

}  // namespace app
