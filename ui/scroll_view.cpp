/*
 * Keeps the current item within the visible rows top + 1 to top + rows. start_view sets the
 * position, then move_view handles one key at a time. Page, Home and End keys go through
 * go_to_item, which recentres only when the target is out of sight.
 */
#include "ui/scroll_view.h"

#include <algorithm>

#include "platform/keys.h"

namespace ui {

namespace scan = platform::scan;

void ScrollView::centre() {
  // With first 1, last 30, rows 10 and current 20 this gives top 14, showing items 15 to 24;
  // current 28 gives 22, which the next line limits to 20.
  top = std::max(first - 1, current - rows / 2 - 1);
  top = std::min(top, last - rows);
}

ViewChange go_to_item(ScrollView& v, int n) {
  if (v.empty()) return ViewChange::none;
  n = std::clamp(n, v.first, v.last);
  if (v.visible(n)) {
    v.current = n;
    return ViewChange::highlight;
  }
  v.current = n;
  v.centre();
  return ViewChange::redraw;
}

ViewChange start_view(ScrollView& v, int sel) {
  if (v.empty()) {
    v.current = 0;
    v.top = 0;
    return ViewChange::redraw;
  }
  // Negating the first item sends 0 down the centring path below.
  if (sel == 0) sel = -v.first;
  if (sel > 0 && sel >= v.first && sel <= v.last && v.visible(sel)) {
    v.current = sel;
    return ViewChange::none;
  }
  v.current = std::clamp(sel < 0 ? -sel : sel, v.first, v.last);
  v.centre();
  return ViewChange::redraw;
}

ViewChange move_view(ScrollView& v, std::uint8_t code) {
  if (v.empty()) return ViewChange::none;
  switch (code) {
    case scan::kUp:
      if (v.current <= v.first) return ViewChange::none;
      if (--v.current > v.top) return ViewChange::highlight;
      --v.top;
      return ViewChange::scroll_down;
    case scan::kDown:
      if (v.current >= v.last) return ViewChange::none;
      if (++v.current <= v.top + v.rows) return ViewChange::highlight;
      ++v.top;
      return ViewChange::scroll_up;
    case scan::kPgUp: return go_to_item(v, std::max(v.current - v.rows, v.first));
    case scan::kPgDn: return go_to_item(v, std::min(v.current + v.rows, v.last));
    case scan::kHome:
    case scan::kCtrlHome: return go_to_item(v, v.first);
    case scan::kEnd:
    case scan::kCtrlEnd: return go_to_item(v, v.last);
    default: return ViewChange::none;
  }
}

}  // namespace ui
