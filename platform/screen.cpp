/*
 * Keeps a text screen in memory as character and attribute pairs, with a window and a cursor
 * inside it. Drawing calls take screen coordinates and ignore the window, while the cursor calls
 * work within it. The window and cursor are stored as 1-based screen positions, and the calls that
 * move them keep them on the screen, which the row copies rely on.
 */
#include "platform/screen.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {
// Two bytes a cell, character first: column 3 of row 1 is at 4, its attribute at 5.
constexpr int offset(int x, int y) { return (y - 1) * TextScreen::kColumns * 2 + (x - 1) * 2; }
constexpr bool on_screen(int x, int y) {
  return x >= 1 && x <= TextScreen::kColumns && y >= 1 && y <= TextScreen::kRows;
}
}  // namespace

TextScreen::TextScreen() {
  for (int i = 0; i < kBytes; i += 2) {
    video_[i] = ' ';
    video_[i + 1] = 0x07;
  }
}

void TextScreen::put_cell(int x, int y, std::uint8_t ch, std::uint8_t attr) {
  if (!on_screen(x, y)) return;
  video_[offset(x, y)] = ch;
  video_[offset(x, y) + 1] = attr;
}

void TextScreen::put_attr(int x, int y, std::uint8_t attr) {
  if (on_screen(x, y)) video_[offset(x, y) + 1] = attr;
}

// Cells off the screen are dropped by put_cell, and a reversed range draws nothing.
void TextScreen::fill(int x1, int y1, int x2, int y2, std::uint8_t ch, std::uint8_t attr) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) put_cell(x, y, ch, attr);
}

void TextScreen::put_text(int x, int y, std::string_view cp866, std::uint8_t attr) {
  for (char c : cp866) put_cell(x++, y, static_cast<std::uint8_t>(c), attr);
}

void TextScreen::draw_border(const BorderChars& b, int x1, int y1, int x2, int y2, std::uint8_t attr) {
  put_cell(x1, y1, b.top_left, attr);
  put_cell(x2, y1, b.top_right, attr);
  put_cell(x1, y2, b.bottom_left, attr);
  put_cell(x2, y2, b.bottom_right, attr);
  // The corners are left out, so a box two columns wide has no horizontal run at all.
  fill(x1 + 1, y1, x2 - 1, y1, b.horizontal, attr);
  fill(x1 + 1, y2, x2 - 1, y2, b.horizontal, attr);
  fill(x1, y1 + 1, x1, y2 - 1, b.vertical, attr);
  fill(x2, y1 + 1, x2, y2 - 1, b.vertical, attr);
}

std::uint8_t TextScreen::char_at(int x, int y) const { return on_screen(x, y) ? video_[offset(x, y)] : ' '; }

std::string TextScreen::text(int y, int x1, int x2) const {
  std::string r;
  for (int x = x1; x <= x2; ++x) r += static_cast<char>(char_at(x, y));
  return r;
}

std::uint8_t TextScreen::attr_at(int x, int y) const {
  return on_screen(x, y) ? video_[offset(x, y) + 1] : 0x07;
}

void TextScreen::set_window(int x1, int y1, int x2, int y2) {
  x1 = std::max(x1, 1);
  y1 = std::max(y1, 1);
  x2 = std::min(x2, kColumns);
  y2 = std::min(y2, kRows);
  // A window left empty by the clipping is refused, and the old window and cursor stay.
  if (x1 > x2 || y1 > y2) return;
  win_x1_ = x1;
  win_y1_ = y1;
  win_x2_ = x2;
  win_y2_ = y2;
  cur_x_ = x1;
  cur_y_ = y1;
}

void TextScreen::gotoxy(int x, int y) {
  // Coordinates count from the window's corner: in a window starting at column 11, x = 3 is column
  // 13. A position outside the window leaves the cursor alone.
  const int ax = win_x1_ + x - 1;
  const int ay = win_y1_ + y - 1;
  if (x < 1 || y < 1 || ax > win_x2_ || ay > win_y2_) return;
  cur_x_ = ax;
  cur_y_ = ay;
}

// Copies from the top down, so each row is read before it is overwritten; with top equal to bottom
// it only blanks that row.
void TextScreen::scroll_up(int top, int bottom) {
  for (int y = top; y < bottom; ++y)
    std::memcpy(&video_[offset(win_x1_, y)], &video_[offset(win_x1_, y + 1)], (win_x2_ - win_x1_ + 1) * 2);
  fill(win_x1_, bottom, win_x2_, bottom, ' ', text_attr);
}

void TextScreen::write(std::string_view cp866) {
  for (char c : cp866) {
    const auto b = static_cast<std::uint8_t>(c);
    switch (b) {
      case '\r': cur_x_ = win_x1_; continue;
      // Moves down in the same column; only a carriage return goes back to the left edge.
      case '\n': ++cur_y_; break;
      case 0x08:
        if (cur_x_ > win_x1_) --cur_x_;
        continue;
      case 0x07: continue;
      default:
        put_cell(cur_x_, cur_y_, b, text_attr);
        // Wraps at once after the last column, so filling the window's bottom right cell scrolls
        // it.
        if (++cur_x_ > win_x2_) {
          cur_x_ = win_x1_;
          ++cur_y_;
        }
    }
    // One character moves down at most one row, so a single scroll is enough.
    if (cur_y_ > win_y2_) {
      scroll_up(win_y1_, win_y2_);
      cur_y_ = win_y2_;
    }
  }
}

void TextScreen::clrscr() {
  fill(win_x1_, win_y1_, win_x2_, win_y2_, ' ', text_attr);
  cur_x_ = win_x1_;
  cur_y_ = win_y1_;
}

void TextScreen::clreol() { fill(cur_x_, cur_y_, win_x2_, cur_y_, ' ', text_attr); }

void TextScreen::insline() {
  // Runs from the bottom up, the reverse of scroll_up; downwards, the cursor row would be copied
  // over all the rows below.
  for (int y = win_y2_; y > cur_y_; --y)
    std::memcpy(&video_[offset(win_x1_, y)], &video_[offset(win_x1_, y - 1)], (win_x2_ - win_x1_ + 1) * 2);
  fill(win_x1_, cur_y_, win_x2_, cur_y_, ' ', text_attr);
}

// Rows above the cursor stay, those below move up, and the last window row becomes blank.
void TextScreen::delline() { scroll_up(cur_y_, win_y2_); }

}  // namespace platform
