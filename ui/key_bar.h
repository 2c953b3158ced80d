// The function-key bar on the bottom row: which function keys the current screen accepts.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/key_set.h"

namespace ui {

// Splits bar at "/" into at most 10 labels of at most 7 characters (into the toolkit's
// key-bar labels). Three or more labels: the row in colour, digits 1..9 in 0Eh ("1" at column
// 1, digit i right-aligned in columns 9i-10..9i-9), label 1 at column 2 and label i at column
// 9i-8, each only when the scan code of Fi is in keys. Fewer than three: the whole text as a
// yellow-on-black hint centred on the row. On a screen without colour a background of 0..2
// becomes 2. Window and current colour are left as they were.
void KEY_BAR(std::uint8_t colour, std::string_view bar, const KeySet& keys);

}  // namespace ui
