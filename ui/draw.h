// Drawing on the text screen. Direct writes (PUT_CHAR, PUT_STRING, PAINT_ROW, frame borders)
// take absolute 1-based coordinates, ignore the window and leave the cursor alone; cells off the
// screen are skipped. Titles and WRITE_CENTERED are written at the cursor in the current colour.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/screen.h"

namespace ui {

// The screen's plain colour, grey on black: what the screens without a colour of their own
// (the help, the test, the loading and closing screens) are cleared to.
inline constexpr std::uint8_t kPlainColour = 0x07;

// The characters of a box border: ┌┐└┘─│ and ╔╗╚╝═║.
using platform::BorderChars;
using platform::kDoubleBorder;
using platform::kSingleBorder;

// The border of the box with corners (x1, y1) and (x2, y2), by direct writes in colour.
void draw_border(const BorderChars& b, int x1, int y1, int x2, int y2, std::uint8_t colour);

// Box borders in CP866: ┌┐└┘─│ and ╔╗╚╝═║. A non-empty title no wider than the box
// (x2 - x1 + 1) is written centred on the top row in titleColour through the cursor, so a
// title exactly as wide covers both corners; callers set the full-screen window first. The
// current colour is left as it was.
void FRAME_SINGLE(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                  std::uint8_t frame_colour, std::uint8_t title_colour, std::string_view title);
void FRAME_DOUBLE(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                  std::uint8_t frame_colour, std::uint8_t title_colour, std::string_view title);

// One character in the current colour at (x, y).
void PUT_CHAR(std::uint8_t x, std::uint8_t y, char ch);
// The characters of s from (x, y) rightwards, each by PUT_CHAR.
void PUT_STRING(std::uint8_t x, std::uint8_t y, std::string_view s);

// Only the colour bytes of cells x1..x2 of row y; nothing when x2 < x1.
void PAINT_ROW(std::uint8_t colour, std::uint8_t x1, std::uint8_t x2, std::uint8_t y);

// Rows y..25, all columns, cleared in colour. The window and the current colour stay as they
// were (the cursor goes to the window's top-left, as after any change of window).
void CLEAR_FROM_ROW(std::uint8_t colour, std::uint8_t y);
// Columns x1..x2 of rows y1..y2 cleared in colour (clipped to the screen; an empty rectangle
// clears nothing); window and colour restored as in CLEAR_FROM_ROW.
void CLEAR_RECT(std::uint8_t colour, std::uint8_t y1, std::uint8_t x1, std::uint8_t y2, std::uint8_t x2);

// Moves the cursor to column (80 - length) div 2 of its row (column 1 when that is below 1)
// and writes s there.
void WRITE_CENTERED(std::string_view s);

}  // namespace ui
