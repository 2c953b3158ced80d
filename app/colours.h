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

struct ColourSet {
  static constexpr int kEntries = 10;
  std::array<std::uint8_t, kEntries> entries{};

  // Entry n, 1-based (1 normal text of menus and lists, 2 their highlight bar, 5 titles and
  // message boxes, ...); a number outside 1..10 gives light grey on black.
  std::uint8_t entry(int n) const {
    return n >= 1 && n <= kEntries ? entries[static_cast<std::size_t>(n - 1)] : 0x07;
  }
};

// The set of a display.
ColourSet colour_set(Display display);

// Entry 5: titles and message boxes.
inline constexpr int kTitleColour = 5;

// The colour the list and card screens are cleared to, their captions written in: yellow on
// black.
inline constexpr std::uint8_t kScreenColour = 14;

}  // namespace app
