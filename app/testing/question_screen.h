// The reader's present question drawn as a test shows it: its text above its variants in
// the answer menu, framed, centred, the top border on row 6, at most 20 rows, in the test's
// colours.
#pragma once

#include <cstdint>
#include <span>

#include "app/testing/test_state.h"
#include "ui/key_set.h"
#include "ui/multiline_menu.h"

namespace app {

// MULTILINE_MENU on the question: draw_only draws it and returns; interactive runs it with
// the exit keys and marks (one flag per variant), sel and key as MULTILINE_MENU has them.
void show_question(const TestColours& colours, ui::MultilineMode mode, const ui::KeySet& exit_keys,
                   std::span<bool> marks, std::int16_t& sel, std::uint16_t& key);

// Where the text of variant 1's first line begins on the screen when show_question draws the
// question (column, row; 1-based).
struct ScreenCell {
  int x = 0, y = 0;
};
ScreenCell first_variant_cell();

}  // namespace app
