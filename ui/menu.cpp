#include "ui/menu.h"

#include <algorithm>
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
#include "ui/scroll_view.h"
#include "ui/toolkit.h"

namespace ui {
namespace {

using platform::TextScreen;

constexpr int kItemLength = 78;

class Menu {
 public:
  Menu(const support::StringTable& items, std::uint8_t sel_colour, std::uint8_t norm_colour, int first,
       int last, std::string_view title)
      : items_(items), sel_colour_(sel_colour), norm_colour_(norm_colour), title_(title) {
    view_.first = first;
    view_.last = last;
  }

  bool place(int max_rows, int y, int x) {
    // The 2 extra columns are the space draw_item puts before the text and one after it. A longest
    // entry of 10 and a title of 15 give max(12, 16) = 16 columns; items 3..9 with max_rows 5 give
    // min(7, 5) = 5 rows.
    width_ =
        std::max(longest_entry(items_, view_.first, view_.last) + 2, static_cast<int>(title_.size()) + 1);
    rows_ = std::max(1, std::min(view_.last - view_.first + 1, max_rows));
    view_.rows = rows_;
    MenuPlace p;
    if (!place_menu(width_, rows_, y, x, p)) return false;
    x_ = p.x;
    y_ = p.y;
    return true;
  }

  // Runs the menu from the caller's selection; returns the key that ended it.
  std::uint16_t run(const KeySet& exit_keys, std::int16_t& sel, std::int16_t& top) {
    TextScreen& s = screen();
    menu_key_bar(norm_colour_, exit_keys);
    const std::uint8_t entry_colour = s.text_attr;
    // The border takes its colour from text_attr, as do the rows that insline and delline open, so
    // it holds the normal colour until the closing border is drawn.
    s.text_attr = norm_colour_;
    draw_border(kDoubleBorder);
    s.set_window(x_, y_, x_ + width_ - 1, y_ + rows_ - 1);
    view_.top = top;
    if (start_view(view_, sel) == ViewChange::redraw)
      draw_all();
    else if (toolkit().TRANSIENT_BAR)
      paint_highlight(sel_colour_);

    std::uint16_t key = 0;
    for (;;) {
      std::uint8_t ch = 0, code = 0;
      bool extended = false;
      GET_KEY(ch, code, extended);
      // A printable character can have the same code as an extended key ('H' and the scan code of
      // Up are both 72), so codes from 32 up count only when extended.
      if ((extended || code < 32) && exit_keys.contains(code)) {
        key = code;
        break;
      }
      if (extended) handle_move(code);
    }

    if (toolkit().TRANSIENT_BAR) paint_highlight(norm_colour_);
    FULL_WINDOW();
    draw_border(kSingleBorder);
    s.text_attr = entry_colour;
    sel = static_cast<std::int16_t>(view_.current);
    top = static_cast<std::int16_t>(view_.top);
    SHOW_CURSOR();
    return key;
  }

 private:
  static TextScreen& screen() { return platform::current().screen; }

  void draw_border(const BorderChars& b) {
    const std::uint8_t c = screen().text_attr;
    const int right = x_ + width_, upper = y_ - 1;
    ui::draw_border(b, x_ - 1, upper, right, y_ + rows_, c);
    put_clipped(x_ + (width_ - static_cast<int>(title_.size())) / 2, upper, title_, c, x_, right - 1);
  }

  // Item i on its window row: a space, the text, the rest of the row cleared.
  void draw_item(int i) {
    const std::string_view text = items_.get(i);
    if (static_cast<int>(text.size()) + 1 > width_) ERROR_BOX("CL :ILL LEN!"_cp);
    put_field(x_, y_ + view_.row_of(i) - 1, width_, " " + std::string(text), norm_colour_);
  }

  void draw_all() {
    for (int i = view_.top + 1; i <= view_.top + rows_; ++i) draw_item(i);
    paint_highlight(sel_colour_);
  }

  // The highlight of the current item as the view places it.
  void paint_highlight(std::uint8_t colour) { paint_highlight(colour, view_); }
  void paint_highlight(std::uint8_t colour, const ScrollView& v) {
    PAINT_ROW(colour, static_cast<std::uint8_t>(x_), static_cast<std::uint8_t>(x_ + width_ - 1),
              static_cast<std::uint8_t>(y_ + v.row_of(v.current) - 1));
  }

  void handle_move(std::uint8_t code) {
    const ScrollView before = view_;
    const ViewChange change = move_view(view_, code);
    if (change == ViewChange::none) return;
    if (change == ViewChange::redraw) return draw_all();
    // The old highlight is removed before the rows scroll, at the row it had in the view before
    // the move; after scrolling, that row would hold another item.
    paint_highlight(norm_colour_, before);
    if (change == ViewChange::scroll_up) scroll_up();
    if (change == ViewChange::scroll_down) scroll_down();
    paint_highlight(sel_colour_);
  }

  // The window's rows move down one; the new first row is drawn.
  void scroll_down() {
    if (view_.top < view_.first - 1) ERROR_BOX("ILL SCROLL_DOWN"_cp);
    TextScreen& s = screen();
    // insline works at the cursor, and the window covers just the item rows, so the border stays
    // put and the last row drops out.
    s.gotoxy(1, 1);
    s.insline();
    draw_item(view_.top + 1);
  }

  // The window's rows move up one; the new last row is drawn.
  void scroll_up() {
    if (view_.top + rows_ > view_.last) ERROR_BOX("ILL SCROLL_UP"_cp);
    TextScreen& s = screen();
    s.gotoxy(1, 1);
    s.delline();
    draw_item(view_.top + rows_);
  }
  const support::StringTable& items_;
  std::uint8_t sel_colour_, norm_colour_;
  std::string_view title_;
  int width_ = 0, rows_ = 0, x_ = 0, y_ = 0;
  ScrollView view_;
};

}  // namespace

void MENU(const support::StringTable& items, const KeySet& exit_keys, const ListColours& colours,
          const MenuLayout& layout, std::int16_t& sel, std::int16_t& top, std::uint16_t& key) {
  if (items.count() == 0) {
    support::StringTable one = support::NEW_DSTR_TABLE(1);
    return MENU(one, exit_keys, colours, layout, sel, top, key);
  }
  int last_item = layout.last == 0 ? items.count() : std::min<int>(layout.last, items.count());
  last_item = std::max(last_item, 1);
  const int first_item = std::clamp<int>(layout.first == 0 ? 1 : layout.first, 1, last_item);
  Menu menu(items, colours.selected, colours.normal, first_item, last_item, layout.title);
  if (!menu.place(layout.max_rows, layout.y, layout.x)) {
    key = kMenuRefusedKey;
    return;
  }
  key = menu.run(exit_keys, sel, top);
}

void MENU(std::string_view items, const KeySet& exit_keys, const ListColours& colours,
          const MenuLayout& layout, std::int16_t& sel, std::int16_t& top, std::uint16_t& key) {
  const int pieces = static_cast<int>(std::count(items.begin(), items.end(), kItemSeparator)) + 1;
  const support::StringTable table = split_lines(items, pieces, kItemLength);
  MENU(table, exit_keys, colours, layout, sel, top, key);
}

}  // namespace ui
