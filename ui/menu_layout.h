// Placing a menu box on the screen, shared by MENU, MULTILINE_MENU and the list editor.
#pragma once

#include <cstdint>

#include "platform/keys.h"
#include "ui/key_set.h"

namespace ui {

struct MenuPlace {
  int x = 0;  // first item column (the frame is one column to the left)
  int y = 0;  // first item row (the frame is one row above)
};

// What differs between the boxes placed here.
struct BoxRules {
  int max_width = 78;     // a wider box does not fit across ("... ПО ГОР.")
  int centre_offset = 0;  // a centred box's first column is (79 - w) div 2 + centre_offset
  int rows_below = 0;     // rows of the box below its item rows and bottom border
};

// Checks width w and item rows r and places the box for the caller's y and x (below 1:
// centred). Hides the cursor. A layout error goes to ERROR_BOX with its message; when that
// returns (a silent or warning error mode) the cursor is shown again and false returned.
// A centred box that would reach past the screen's edge by the centring rule is moved inside.
bool place_menu(int w, int r, int y, int x, MenuPlace& place, const BoxRules& rules = {});

// The menus' key bar: drawn in the colour from the toolkit's KEY_BAR_TEXT unless it is empty.
void menu_key_bar(std::uint8_t colour, const KeySet& exit_keys);

// What a menu returns as its key when a layout error in a returning error mode stops it.
inline constexpr std::uint16_t kMenuRefusedKey = platform::ascii::kEsc;  // the caller leaves the screen

}  // namespace ui
