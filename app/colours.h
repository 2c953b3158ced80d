// The colour set: ten attributes chosen once at start-up by the kind of display, so that the
// screens look right on an EGA/VGA colour display, another colour display and a monochrome one.
#pragma once

#include <array>
#include <cstdint>

#include "ui/toolkit.h"

namespace app {

enum class Display { ega_vga, colour, monochrome };

// The kind of display the adapter flags describe.
Display display_of(const ui::AdapterFlags& adapter);

// The entries of the set the screens take, by their number (1-based); 4, 7, 9 and 10 are the
// screen toolkit's.
enum ColourEntry : int {
  kNormalColour = 1,     // normal text of menus and lists
  kHighlightColour = 2,  // the highlight bar of menus and lists
  kActiveColour = 3,     // the field being edited in a form or a list row
  kTitleColour = 5,      // titles and message boxes
  kFrameColour = 6,      // the frame and title of a form; the fields of a card's list row
  kFieldColour = 8,      // the other fields of a form or a list row
};

struct ColourSet {
  static constexpr int kEntries = 10;
  std::array<std::uint8_t, kEntries> entries{};

  // Entry n, 1-based (ColourEntry); a number outside 1..10 gives light grey on black.
  std::uint8_t entry(int n) const {
    return n >= 1 && n <= kEntries ? entries[static_cast<std::size_t>(n - 1)] : 0x07;
  }
};

// The set of a display.
ColourSet colour_set(Display display);

// The colour the list and card screens are cleared to, their captions written in: yellow on
// black (the screens without a colour of their own take ui::kPlainColour, ui/draw.h).
inline constexpr std::uint8_t kScreenColour = 14;

}  // namespace app
