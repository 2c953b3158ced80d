#include "ui/menu_layout.h"

#include <algorithm>

#include "platform/cp866.h"
#include "platform/screen.h"
#include "ui/boxes.h"
#include "ui/cursor.h"
#include "ui/key_bar.h"
#include "ui/toolkit.h"

namespace ui {
namespace {

using platform::TextScreen;

constexpr int kMaxRows = 23;

bool refuse(std::string_view message) {
  ERROR_BOX(message);
  SHOW_CURSOR();
  return false;
}

}  // namespace

bool place_menu(int w, int r, int y, int x, MenuPlace& place, const BoxRules& rules) {
  if (w > rules.max_width) return refuse("МЕНЮ НЕ ЛЕЗЕТ НА ЭКРАН ПО ГОР."_cp);
  HIDE_CURSOR();
  if (r > kMaxRows) return refuse("МЕНЮ НЕ ЛЕЗЕТ НА ЭКРАН ПО ВЕРТ."_cp);
  if (y >= 1) {
    place.y = y + 1;
  } else {
    // Centring puts the top border of 22 or 23 rows on row 0: keep it on row 1.
    place.y = std::max(2, std::min((23 - r) / 2 + 1, TextScreen::kRows - r - rules.rows_below));
  }
  if (x >= 1) {
    place.x = x + 1;
  } else {
    // Centring puts the left border of 76..78 columns on column 0 or -1: keep it on column 1.
    place.x = std::max(2, std::min((79 - w) / 2 + rules.centre_offset, TextScreen::kColumns - w));
  }
  if (place.x + w > TextScreen::kColumns) return refuse("МЕНЮ ВЫТАРЧИВАЕТ ПО ГОРИЗОНТАЛИ"_cp);
  if (place.y + r + rules.rows_below > TextScreen::kRows) return refuse("МЕНЮ ВЫТАРЧИВАЕТ ПО ВЕРТИКАЛИ"_cp);
  return true;
}

void menu_key_bar(std::uint8_t colour, const KeySet& exit_keys) {
  const Toolkit& t = toolkit();
  if (!t.KEY_BAR_TEXT.empty()) KEY_BAR(colour, t.KEY_BAR_TEXT, exit_keys);
}

}  // namespace ui
