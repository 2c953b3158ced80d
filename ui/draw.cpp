/*
 * Draws frames, text and cleared areas on the current text screen. The framed boxes share frame(),
 * and the two clearing calls share clear_area(). Those helpers borrow the screen's current colour,
 * and clear_area() the window too, and put them back, so callers can draw without saving either.
 */
#include "ui/draw.h"

#include <algorithm>

#include "platform/platform.h"
#include "ui/screen_state.h"

namespace ui {
namespace {

using platform::TextScreen;

void frame(const BorderChars& c, int x1, int y1, int x2, int y2, std::uint8_t frame_colour,
           std::uint8_t title_colour, std::string_view title) {
  TextScreen& s = platform::current().screen;
  const std::uint8_t remembered = s.text_attr;
  s.text_attr = frame_colour;
  draw_border(c, x1, y1, x2, y2, frame_colour);

  const int width = x2 - x1 + 1;
  const int length = static_cast<int>(title.size());
  // A title too wide for the box is left out whole, not cut.
  if (!title.empty() && length <= width) {
    // In a box over columns 10 to 29 a title of 5 starts at 10 + 15 / 2 = 17, with 7 columns
    // before it and 8 after.
    s.gotoxy(x1 + (width - length) / 2, y1);
    s.text_attr = title_colour;
    s.write(title);
  }
  s.text_attr = remembered;
}

// Clears the area in colour through a window of its own, as the CRT unit would.
void clear_area(std::uint8_t colour, int x1, int y1, int x2, int y2) {
  x1 = std::max(x1, 1);
  y1 = std::max(y1, 1);
  x2 = std::min(x2, TextScreen::kColumns);
  y2 = std::min(y2, TextScreen::kRows);
  // Checked after clipping, so an area wholly off the screen ends here too and set_window never
  // gets reversed corners.
  if (x1 > x2 || y1 > y2) return;
  TextScreen& s = platform::current().screen;
  const std::uint8_t remembered = s.text_attr;
  // The caller's window has to be pushed before set_window replaces it. clrscr then clears just
  // the window set here, in the colour given by text_attr.
  PUSH_WINDOW();
  s.set_window(x1, y1, x2, y2);
  s.text_attr = colour;
  s.clrscr();
  POP_WINDOW();
  s.text_attr = remembered;
}

}  // namespace

void draw_border(const BorderChars& b, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  platform::current().screen.draw_border(b, x1, y1, x2, y2, colour);
}

void FRAME_SINGLE(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                  std::uint8_t frame_colour, std::uint8_t title_colour, std::string_view title) {
  frame(kSingleBorder, x1, y1, x2, y2, frame_colour, title_colour, title);
}

void FRAME_DOUBLE(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                  std::uint8_t frame_colour, std::uint8_t title_colour, std::string_view title) {
  frame(kDoubleBorder, x1, y1, x2, y2, frame_colour, title_colour, title);
}

void PUT_CHAR(std::uint8_t x, std::uint8_t y, char ch) {
  TextScreen& s = platform::current().screen;
  // char may be signed, and CP866 codes above 127 would then be negative; the cast gives the byte
  // the cell needs.
  s.put_cell(x, y, static_cast<std::uint8_t>(ch), s.text_attr);
}

void PUT_STRING(std::uint8_t x, std::uint8_t y, std::string_view str) {
  int column = x;
  for (char ch : str) {
    // Leaving past column 80 also keeps the int column from wrapping to 0 when it is cast to a
    // byte.
    if (column > TextScreen::kColumns) break;
    PUT_CHAR(static_cast<std::uint8_t>(column++), y, ch);
  }
}

void PAINT_ROW(std::uint8_t colour, std::uint8_t x1, std::uint8_t x2, std::uint8_t y) {
  TextScreen& s = platform::current().screen;
  // x is an int so that the loop ends when x2 is 255; a byte counter would wrap and never pass it.
  for (int x = x1; x <= x2; ++x) s.put_attr(x, y, colour);
}

void CLEAR_FROM_ROW(std::uint8_t colour, std::uint8_t y) {
  clear_area(colour, 1, y, TextScreen::kColumns, TextScreen::kRows);
}

// The parameters come row first but clear_area takes columns first. All are bytes, so the compiler
// won't notice a swapped pair.
void CLEAR_RECT(std::uint8_t colour, std::uint8_t y1, std::uint8_t x1, std::uint8_t y2, std::uint8_t x2) {
  clear_area(colour, x1, y1, x2, y2);
}

void WRITE_CENTERED(std::string_view str) {
  TextScreen& s = platform::current().screen;
  // A text of 20 starts in column 30; one of 79 gives 0 and is raised to 1.
  const int column = std::max((TextScreen::kColumns - static_cast<int>(str.size())) / 2, 1);
  s.gotoxy(column, s.wherey());
  s.write(str);
}

}  // namespace ui
