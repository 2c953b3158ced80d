/*
 * Draws the bottom row either as numbered function-key labels or, with fewer than three labels, as
 * one centred hint. The labels are also stored in the toolkit, and the window and current colour
 * are put back at the end.
 */
#include "ui/key_bar.h"

#include <algorithm>
#include <string>

#include "platform/keys.h"
#include "platform/platform.h"
#include "support/split.h"
#include "ui/box_text.h"
#include "ui/screen_state.h"
#include "ui/toolkit.h"

namespace ui {
namespace {

using platform::TextScreen;

constexpr int kLabels = 10;
constexpr int kLabelLength = 7;
constexpr int kShownLabels = 9;
constexpr std::uint8_t kDigitColour = 0x0E;

void clear_bottom_row(std::uint8_t colour) {
  platform::current().screen.fill(1, TextScreen::kRows, TextScreen::kColumns, TextScreen::kRows, ' ', colour);
}

}  // namespace

void KEY_BAR(std::uint8_t colour, std::string_view bar, const KeySet& keys) {
  Toolkit& t = toolkit();
  TextScreen& s = platform::current().screen;
  // Only the background half changes: 1Fh becomes 2Fh, while 70h stays.
  if (!t.adapter.colour && (colour >> 4) <= 2) colour = static_cast<std::uint8_t>((colour & 0x0F) | 0x20);
  const std::uint8_t remembered = s.text_attr;
  PUSH_WINDOW();
  FULL_WINDOW();

  support::StringTable labels = support::NEW_FIXED_TABLE(kLabels, kLabelLength);
  const int n = support::SPLIT_FIXED(bar, kItemSeparator, kLabels, kLabelLength, labels);
  // All ten entries are rewritten, so labels of an earlier, longer bar do not linger.
  for (int i = 1; i <= kLabels; ++i)
    t.key_bar_labels[i - 1] = i <= n ? std::string(labels.get(i)) : std::string();

  constexpr int row = TextScreen::kRows;
  if (n < 3) {
    // A one-line hint; cells are written directly, so a hint as wide as the row cannot
    // scroll the screen.
    clear_bottom_row(kDigitColour);
    // On an 80-column row a 20-character hint starts at column 30; one wider than the row starts
    // at column 1 and is clipped.
    const int column = std::max(1, (TextScreen::kColumns - static_cast<int>(bar.size())) / 2);
    put_clipped(column, row, bar, kDigitColour, 1, TextScreen::kColumns);
  } else {
    clear_bottom_row(colour);
    put_clipped(1, row, "1", kDigitColour, 1, TextScreen::kColumns);
    // Digit 2 is written as " 2" in columns 8 and 9 and its label starts at 10. The digits appear
    // even for keys that are not accepted.
    for (int i = 2; i <= kShownLabels; ++i)
      put_clipped(9 * i - 10, row, " " + std::to_string(i), kDigitColour, 1, TextScreen::kColumns);
    for (int i = 1; i <= std::min(n, kShownLabels); ++i) {
      if (!keys.contains(static_cast<std::uint8_t>(platform::scan::kF1 + i - 1))) continue;
      put_clipped(i == 1 ? 2 : 9 * i - 8, row, labels.get(i), colour, 1, TextScreen::kColumns);
    }
  }
  s.text_attr = remembered;
  POP_WINDOW();
}

}  // namespace ui
