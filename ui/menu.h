// The ordinary vertical menu: a framed column of one-line items chosen with the cursor keys
// and left with a key of the exit key set. The menu never acts on the choice: it returns the
// item and the key, and the caller decides. It does not save the screen under it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/heap_strings.h"
#include "ui/key_set.h"
#include "ui/list_colours.h"

namespace ui {

// The longest item a menu fits across the screen: its box is the item and a blank each side.
inline constexpr std::size_t kMenuItemFits = 76;

// Where the box stands and which items it shows, as MENU describes them.
struct MenuLayout {
  std::int16_t max_rows = 0;
  std::int16_t y = 0, x = 0;
  std::string_view title;
  std::int16_t first = 0, last = 0;
};

// Runs the menu over entries first..last of items (first 0: 1; last 0 or beyond the table:
// the last entry), in colours.selected for the current item and colours.normal for the
// others and the frame.
//   exit_keys: a control character (code below 32) or an extended key ends the menu when
//     its code (character or scan code) is in the set; key 0, the test's time running out,
//     ends it when 0 is in the set.
//   y, x below 1: centred on that axis; otherwise the first item row is y + 1, the first item
//     column x + 1 (the frame is one row and one column outside).
//   max_rows: the most item rows shown at once (at least 1); more items scroll.
//   sel on entry: 0 start at the first item; -n draw the menu with item n current; +n the
//     menu is still on the screen, continue at item n when it is visible at `top` (else as
//     -n). On return: the current item.
//   top: items above the first visible row, counted from item 1; kept on return.
//   key: the code of the key that ended the menu.
// The active menu has a double border; when it ends the border is redrawn single. With
// TRANSIENT_BAR the highlight is painted on entry and removed on leaving. A menu that does
// not fit is a fatal error; in a returning error mode the menu then returns at once with key
// 27 (Esc) and sel unchanged. A table with no entries is shown as one empty item.
void MENU(const support::StringTable& items, const KeySet& exit_keys, const ListColours& colours,
          const MenuLayout& layout, std::int16_t& sel, std::int16_t& top, std::uint16_t& key);

// The same over items separated by "/" (pieces of at most 78 characters; an empty piece is
// an empty item).
void MENU(std::string_view items, const KeySet& exit_keys, const ListColours& colours,
          const MenuLayout& layout, std::int16_t& sel, std::int16_t& top, std::uint16_t& key);

}  // namespace ui
