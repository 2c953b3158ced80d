// The PC text screen: 80x25 cells of CP866 character and attribute, the text window,
// the cursor and the blink switch. All drawing writes into this buffer; a Console sends it
// to the terminal when the program waits for a key.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The characters of a box border, CP866.
struct BorderChars {
  std::uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};
inline constexpr BorderChars kSingleBorder{218, 191, 192, 217, 196, 179};  // ┌┐└┘─│
inline constexpr BorderChars kDoubleBorder{201, 187, 200, 188, 205, 186};  // ╔╗╚╝═║

class TextScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  // Bytes of the video memory: character then attribute for each cell, row after row.
  static constexpr int kBytes = kColumns * kRows * 2;
  static constexpr std::uint16_t kDefaultCursorShape = 0x0607;  // underline
  static constexpr std::uint16_t kHiddenCursorShape = 0x2000;

  TextScreen();

  // Video memory in the DOS layout: cell (x, y), 1-based, is at (y-1)*160 + (x-1)*2.
  std::span<std::uint8_t, kBytes> video() { return video_; }
  std::span<const std::uint8_t, kBytes> video() const { return video_; }

  // Direct cell access at absolute 1-based coordinates; positions off the screen are ignored
  // (writes) or read as a blank in attribute 07h (reads).
  void put_cell(int x, int y, std::uint8_t ch, std::uint8_t attr);
  void put_attr(int x, int y, std::uint8_t attr);
  std::uint8_t char_at(int x, int y) const;
  std::uint8_t attr_at(int x, int y) const;
  // The characters (CP866) of cells x1..x2 of row y, by default the whole row, read as char_at
  // reads them.
  std::string text(int y, int x1 = 1, int x2 = kColumns) const;
  // Built on put_cell, so off the screen nothing is written: the cells x1..x2 of rows y1..y2
  // (none when x2 < x1 or y2 < y1); the bytes of a text from (x, y) rightwards; the border of
  // the box with corners (x1, y1) and (x2, y2).
  void fill(int x1, int y1, int x2, int y2, std::uint8_t ch, std::uint8_t attr);
  void put_text(int x, int y, std::string_view cp866, std::uint8_t attr);
  void draw_border(const BorderChars& b, int x1, int y1, int x2, int y2, std::uint8_t attr);

  // The text window for cursor output, in absolute 1-based coordinates (clamped to the
  // screen; an empty or inverted window is refused and the old one kept).
  void set_window(int x1, int y1, int x2, int y2);
  int window_left() const { return win_x1_; }
  int window_top() const { return win_y1_; }
  int window_right() const { return win_x2_; }
  int window_bottom() const { return win_y2_; }

  // Current colour of text output (TextAttr).
  std::uint8_t text_attr = 0x07;

  // Cursor, relative to the window (1-based), as the CRT unit's GotoXY/WhereX/WhereY.
  void gotoxy(int x, int y);  // outside the window: ignored
  int wherex() const { return cur_x_ - win_x1_ + 1; }
  int wherey() const { return cur_y_ - win_y1_ + 1; }
  // Absolute cursor position (1-based).
  int cursor_x() const { return cur_x_; }
  int cursor_y() const { return cur_y_; }

  // Writes text at the cursor in text_attr inside the window: CR to column 1, LF to the next
  // row, BS one column back, BEL ignored (the caller beeps), other bytes are characters; the
  // cursor wraps at the window's right edge and the window scrolls up at its bottom.
  void write(std::string_view cp866);
  void clrscr();   // window filled with blanks in text_attr, cursor to its top-left
  void clreol();   // from the cursor to the window's right edge
  void insline();  // a blank row at the cursor row, the rows below move down
  void delline();  // the cursor row removed, the rows below move up

  // Cursor shape as the BIOS keeps it: start line in the high byte, end line in the low;
  // bit 13 (2000h) means invisible.
  std::uint16_t cursor_shape = kDefaultCursorShape;
  bool cursor_visible() const {
    return (cursor_shape & 0x2000) == 0 && (cursor_shape >> 8) <= (cursor_shape & 0xFF);
  }

  // Blinking on: bit 7 of an attribute blinks; off: bit 7 is a bright background.
  bool blink = true;

 private:
  void scroll_up(int top, int bottom);
  std::array<std::uint8_t, kBytes> video_{};
  int win_x1_ = 1, win_y1_ = 1, win_x2_ = kColumns, win_y2_ = kRows;
  int cur_x_ = 1, cur_y_ = 1;
};

}  // namespace platform
