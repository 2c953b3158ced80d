// The answer menu of the test screens: items of several lines each under a fixed block of
// text (the question) in one box, with optional marks that the toggle key flips.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "support/heap_strings.h"
#include "ui/key_set.h"

namespace ui {

struct MultilineColours {
  std::uint8_t current = 0;         // the current item
  std::uint8_t normal = 0;          // other items
  std::uint8_t current_marked = 0;  // the current item when it is marked
  std::uint8_t marked = 0;          // other marked items
  std::uint8_t frame = 0;
  std::uint8_t title = 0;
  std::uint8_t text = 0;  // the text block above the items
};

enum class MultilineMode : std::uint8_t { draw_only = 0, interactive = 2 };

// What the menu shows. lines: the text lines, 1-based. starts[k - 1] is the number of the
// first line of item k (k = 1..count) and starts[count] one past the last line of the last
// item; lines 1 .. starts[0] - 1 are the text block. marks: one flag per item, marks[k - 1];
// empty: none.
struct MultilineItems {
  const support::StringTable& lines;
  std::int16_t count = 0;
  std::span<const std::int16_t> starts;
  std::span<bool> marks;
};

// Where the box stands, as MENU takes them (ui/menu.h).
struct MultilineLayout {
  std::int16_t max_rows = 0;
  std::int16_t y = 0, x = 0;
  std::string_view title;
};

// Starts that are not ascending within the table, or fewer marks than items, are a fatal
// error ("MULTILINE_MENU: ILL STARTS").
// Mode draw_only draws the box (single border) and returns; interactive runs the menu:
//   Up/Down go to the previous/next item with wrap-around, Home/Ctrl-Home the first,
//   End/Ctrl-End the last; with marks the toolkit's TOGGLE_KEY flips the current item's mark
//   and goes to the next item; any other key whose code is in exit_keys ends the menu,
//   printable ones too (key 0, the test's time running out, when 0 is in the set). The moving
//   keys always move: their scan codes may stand in the set for the characters of the same
//   code ("P" is Down's 80).
// key, extended: the code of the key that ended the menu and whether it was an extended key
// (an ordinary key and an extended one of the same code are told apart by the caller).
// sel: on entry 0 or -n start at item 1 or n, drawing the items; +n continue at item n of
// the menu already on the screen (when it is above top). On return the current item.
// top: the scroll position, 0 whenever the items are drawn (they never scroll).
// The size checks and their errors are those of MENU, on the item rows; a box that would
// reach past the bottom of the screen is moved up, and what still does not fit is cut.
void MULTILINE_MENU(const MultilineItems& items, const KeySet& exit_keys, const MultilineColours& colours,
                    const MultilineLayout& layout, MultilineMode mode, std::int16_t& sel, std::int16_t& top,
                    std::uint16_t& key, bool& extended);

}  // namespace ui
