#include "ui/multiline_menu.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/cp866.h"
#include "platform/platform.h"
#include "ui/box_text.h"
#include "ui/boxes.h"
#include "ui/cursor.h"
#include "ui/draw.h"
#include "ui/keyboard.h"
#include "ui/menu_layout.h"
#include "ui/screen_state.h"
#include "ui/toolkit.h"

namespace ui {
namespace {

using platform::TextScreen;
namespace scan = platform::scan;

struct Border {
  BorderChars chars;
  std::uint8_t left_tee, right_tee;  // ends of the single line under the text block
};
constexpr Border kDoubleMenuBorder{kDoubleBorder, 199, 182};
constexpr Border kSingleMenuBorder{kSingleBorder, 195, 180};

bool starts_valid(const support::StringTable& lines, int count, std::span<const std::int16_t> starts) {
  if (count < 1 || starts.size() < static_cast<std::size_t>(count) + 1) return false;
  if (starts[0] < 1) return false;
  for (int k = 0; k < count; ++k)
    if (starts[k + 1] < starts[k]) return false;
  return starts[count] - 1 <= lines.count();
}

class MultilineMenu {
 public:
  MultilineMenu(const support::StringTable& lines, const MultilineColours& colours, int count,
                std::span<const std::int16_t> starts, std::string_view title, std::span<bool> marks)
      : lines_(lines), colours_(colours), count_(count), starts_(starts), title_(title), marks_(marks) {}

  bool place(int max_rows, int y, int x) {
    text_lines_ = starts_[0] - 1;
    const int last_line = starts_[count_] - 1;
    item_lines_ = last_line - starts_[0] + 1;
    width_ = std::max(longest_entry(lines_, 1, last_line) + 2, static_cast<int>(title_.size()) + 1);
    rows_ = std::max(1, std::min(item_lines_, max_rows));
    MenuPlace p;
    if (!place_menu(width_, rows_, y, x, p)) return false;
    x_ = p.x;
    // The checks count the item rows only; the text block adds rows below: move the box up so
    // that its bottom border stays on the screen (a box taller than the screen is cut).
    y_ = std::max(2, std::min(p.y, TextScreen::kRows - text_lines_ - rows_ - 1));
    return true;
  }

  void draw_only(int sel) {
    // Items count from 1, so a current item of 0 leaves none highlighted.
    current_ = toolkit().TRANSIENT_BAR ? 0 : std::abs(sel);
    draw_box(kSingleMenuBorder);
    redraw_area();
  }

  std::uint16_t run(const KeySet& exit_keys, std::int16_t& sel, std::int16_t& top, bool& extended_out) {
    menu_key_bar(colours_.normal, exit_keys);
    draw_box(kDoubleMenuBorder);
    top_ = top;
    if (sel < 0 || sel > count_ || sel < 1 || sel <= top_) {
      current_ = std::clamp(std::abs(static_cast<int>(sel)), 1, count_);
      redraw_area();
    } else {
      current_ = sel;
      paint_item(current_);
    }

    const platform::Key toggle = toolkit().TOGGLE_KEY;
    std::uint16_t key = 0;
    for (;;) {
      std::uint8_t ch = 0, code = 0;
      bool extended = false;
      GET_KEY(ch, code, extended);
      if (!marks_.empty() && platform::Key{code, extended} == toggle) {
        marks_[current_ - 1] = !marks_[current_ - 1];
        paint_item(current_);
        move_to(current_ == count_ ? 1 : current_ + 1);
        continue;
      }
      if (extended && handle_move(code)) continue;
      if (exit_keys.contains(code)) {
        key = code;
        extended_out = extended;
        break;
      }
    }

    sel = static_cast<std::int16_t>(current_);
    top = static_cast<std::int16_t>(top_);
    if (toolkit().TRANSIENT_BAR) {
      const int leaving = current_;
      current_ = 0;
      paint_item(leaving);
      current_ = leaving;
    }
    FULL_WINDOW();
    draw_border(kSingleMenuBorder);
    return key;
  }

  int top() const { return top_; }

 private:
  // An extended key that moves the highlight moves it; false for any other key.
  bool handle_move(std::uint8_t code) {
    switch (code) {
      case scan::kHome:
      case scan::kCtrlHome: move_to(1); return true;
      case scan::kUp: move_to(current_ == 1 ? count_ : current_ - 1); return true;
      case scan::kEnd:
      case scan::kCtrlEnd: move_to(count_); return true;
      case scan::kDown: move_to(current_ == count_ ? 1 : current_ + 1); return true;
      default: return false;
    }
  }

  static TextScreen& screen() { return platform::current().screen; }

  int area_row(int line) const { return line - starts_[0] + 1; }  // 1..rows_ when shown
  // The text starts at y_, followed by one row for the dividing line and then the items. With y_
  // 5, 2 text lines and 4 item rows, the text is on 5 and 6, the line on 7, the items on 8..11 and
  // the bottom border on 12.
  int screen_row(int area) const { return y_ + text_lines_ + area; }

  std::uint8_t colour_of(int k) const {
    const bool marked = !marks_.empty() && marks_[k - 1];
    if (k == current_) return marked ? colours_.current_marked : colours_.current;
    return marked ? colours_.marked : colours_.normal;
  }

  void draw_border(const Border& b) {
    TextScreen& s = screen();
    const std::uint8_t c = colours_.frame;
    const int left = x_ - 1, right = x_ + width_, upper = y_ - 1, lower = screen_row(rows_) + 1;
    ui::draw_border(b.chars, left, upper, right, lower, c);
    if (text_lines_ > 0) {
      const int row = y_ + text_lines_;
      s.put_cell(left, row, b.left_tee, c);
      s.put_cell(right, row, b.right_tee, c);
      s.fill(x_, row, right - 1, row, kSingleBorder.horizontal, c);
    }
    put_clipped(x_ + (width_ - static_cast<int>(title_.size())) / 2, upper, title_, colours_.title, x_,
                right - 1);
  }

  // Border, title and text block (the text lines padded or cut to the width).
  void draw_box(const Border& b) {
    draw_border(b);
    for (int i = 1; i <= text_lines_; ++i) put_field(x_, y_ + i - 1, width_, lines_.get(i), colours_.text);
    // Without a text block the row of the dividing line remains, left blank, since screen_row
    // still counts it.
    if (text_lines_ == 0) put_field(x_, y_, width_, "", colours_.text);
  }

  // The item area from the first item line on; every item painted in its colour.
  void redraw_area() {
    top_ = 0;
    for (int r = 1; r <= rows_; ++r) {
      std::string line = " ";
      // With no item lines rows_ is still 1, and this test keeps that row blank instead of reading
      // past the items.
      if (r <= item_lines_) line += lines_.get(starts_[0] + r - 1);
      put_field(x_, screen_row(r), width_, line, colours_.normal);
    }
    for (int k = 1; k <= count_; ++k) paint_item(k);
  }

  void paint_item(int k) {
    const std::uint8_t colour = colour_of(k);
    for (int line = starts_[k - 1]; line < starts_[k]; ++line) {
      const int r = area_row(line);
      if (r >= 1 && r <= rows_) {
        const int row = screen_row(r);
        if (row <= TextScreen::kRows)
          PAINT_ROW(colour, static_cast<std::uint8_t>(x_), static_cast<std::uint8_t>(x_ + width_ - 1),
                    static_cast<std::uint8_t>(row));
      }
    }
  }

  void move_to(int n) {
    const int old = current_;
    // Set before the old item is repainted, so that colour_of no longer treats it as the current
    // one.
    current_ = n;
    paint_item(old);
    const int first_row = area_row(starts_[n - 1]);
    if (first_row < 1 || first_row > rows_)
      redraw_area();
    else
      paint_item(n);
  }

  // The lines are held by reference and the starts, title and marks as views, so the caller's data
  // must outlive the menu.
  const support::StringTable& lines_;
  MultilineColours colours_;
  int count_;
  std::span<const std::int16_t> starts_;
  std::string_view title_;
  std::span<bool> marks_;
  int text_lines_ = 0, item_lines_ = 0, width_ = 0, rows_ = 0, x_ = 0, y_ = 0;
  int top_ = 0, current_ = 0;
};

}  // namespace

void MULTILINE_MENU(const MultilineItems& items, const KeySet& exit_keys, const MultilineColours& colours,
                    const MultilineLayout& layout, MultilineMode mode, std::int16_t& sel, std::int16_t& top,
                    std::uint16_t& key, bool& extended) {
  extended = false;
  const int count = items.count;
  if (!starts_valid(items.lines, count, items.starts) ||
      (!items.marks.empty() && items.marks.size() < static_cast<std::size_t>(count))) {
    ERROR_BOX("MULTILINE_MENU: ILL STARTS"_cp);
    key = kMenuRefusedKey;
    return;
  }
  MultilineMenu menu(items.lines, colours, count, items.starts, layout.title, items.marks);
  if (!menu.place(layout.max_rows, layout.y, layout.x)) {
    key = kMenuRefusedKey;
    return;
  }
  if (sel == 0) sel = -1;
  if (std::abs(static_cast<int>(sel)) > count) sel = static_cast<std::int16_t>(sel < 0 ? -count : count);

  TextScreen& s = platform::current().screen;
  const std::uint8_t entry_colour = s.text_attr;
  s.text_attr = colours.normal;
  if (mode == MultilineMode::draw_only) {
    menu.draw_only(sel);
    top = static_cast<std::int16_t>(menu.top());
  } else {
    key = menu.run(exit_keys, sel, top, extended);
  }
  FULL_WINDOW();
  s.text_attr = entry_colour;
  SHOW_CURSOR();
}

}  // namespace ui
