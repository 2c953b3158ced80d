// The characters the value editors accept for a value of each variable type (type codes as
// db::VarType: 0 I, 1 R, 2 S, 3 D, 4 B, 5 C, 6 T, 7 H, 8 U).
//   I  "-" and 0..9         R  "-", "." and 0..9      S  32..175 and 224..254
//   D  "." and 0..9         B, C  0..9                T, H, U and any other code: none
// S takes every printable CP866 character except the box-drawing block (176..223) and 255.
#pragma once

#include <cstdint>

namespace ui {

bool type_accepts(std::uint8_t type, std::uint8_t ch);

}  // namespace ui
