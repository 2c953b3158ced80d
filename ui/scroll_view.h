// The current item and scroll position of a menu or list over items first..last shown in
// `rows` rows, moved by the keys as the menus move them. Pure: each change says what the
// caller has to draw.
#pragma once

#include <cstdint>

namespace ui {

struct ScrollView {
  int first = 1, last = 0;  // the items taking part; last < first: none
  int rows = 0;             // rows shown
  int current = 0;          // 0 while there are no items
  int top = 0;              // items above the first visible row, counted from item 1

  bool empty() const { return last < first || rows < 1; }
  bool visible(int n) const { return n > top && n <= top + rows; }
  // The window row (1-based) of item n.
  int row_of(int n) const { return n - top; }
  // top := max(first - 1, current - rows div 2 - 1), then at most last - rows.
  void centre();
};

enum class ViewChange {
  none,         // nothing moved
  highlight,    // the current item moved among the visible rows
  scroll_up,    // the rows moved up by one (top + 1): the new last row is to be drawn
  scroll_down,  // the rows moved down by one (top - 1): the new first row is to be drawn
  redraw,       // every row is to be drawn
};

// Starts from the caller's selection value: 0 the first item, -n item n (clamped to
// first..last), centred and drawn; +n when item n lies in first..last and is visible at the
// given top: the rows are still on the screen and n goes on as the current item (none),
// otherwise as -n. With no items: current 0, top 0, redraw.
ViewChange start_view(ScrollView& v, int sel);

// Up and Down by one item (scrolling by one row at the edges), PgUp and PgDn by a page,
// Home and Ctrl-Home to first, End and Ctrl-End to last; any other scan code: none.
ViewChange move_view(ScrollView& v, std::uint8_t scan);

// Goes to item n (clamped to first..last): a visible item only moves the highlight, any
// other is centred and the rows drawn.
ViewChange go_to_item(ScrollView& v, int n);

}  // namespace ui
