// The two colours of a list of one-line items, a menu's or a file's list: the highlight bar
// (selColour) and the other rows with the frame (normColour).
#pragma once

#include <cstdint>

namespace ui {

struct ListColours {
  std::uint8_t selected = 0;
  std::uint8_t normal = 0;
};

}  // namespace ui
