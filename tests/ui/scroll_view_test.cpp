// The movement of a menu's or list's current item and scroll position, key by key.
#include "ui/scroll_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/keys.h"

namespace ui {
namespace {

namespace scan = platform::scan;
using C = ViewChange;

// One key press and the state expected right after it; the steps of a case build on one another.
struct Step {
  std::uint8_t key;
  C change;
  int current, top;
};

// top is the number of items above the first row, so an item shows when top < item <= top + rows.
// Centring fits item - rows / 2 - 1: 25 - 5 - 1 = 19. The result is held between first - 1 and
// last - rows, which turns 23 into 20 for item 29. A positive selection keeps the screen if its
// item shows, a negative one redraws.
TEST(ScrollView, StartsFromTheSelectionValue) {
  const struct {
    const char* what;
    int first, last, rows, sel, top;  // top given
    C change;
    int current, want_top;
  } cases[] = {
      {"0: the first item", 1, 30, 10, 0, 0, C::redraw, 1, 0},
      {"-25: centred", 1, 30, 10, -25, 0, C::redraw, 25, 19},
      {"-29: centred, no further than the end", 1, 30, 10, -29, 0, C::redraw, 29, 20},
      {"+7 visible at top 3: goes on", 1, 30, 10, 7, 3, C::none, 7, 3},
      {"+7 not visible at top 7: centred", 1, 30, 10, 7, 7, C::redraw, 7, 1},
      {"+40 past last: clamped and centred", 1, 30, 10, 40, 25, C::redraw, 30, 20},
      {"0 with first 5", 5, 30, 10, 0, 0, C::redraw, 5, 4},
      {"-2 before first 5: clamped", 5, 30, 10, -2, 0, C::redraw, 5, 4},
      {"no items", 1, 0, 0, -3, 4, C::redraw, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScrollView v{c.first, c.last, c.rows, 0, c.top};
    EXPECT_EQ(start_view(v, c.sel), c.change);
    EXPECT_EQ(v.current, c.current);
    EXPECT_EQ(v.top, c.want_top);
  }
}

// PgDn from 11 goes to 21, outside rows 6..15, and is centred at 21 - 5 - 1 = 15; the next would
// be 31, so it stops on 30 with top 20. Up on the first item reports no change, but Home there
// still reports a highlight.
TEST(ScrollView, MovesByTheKeys) {
  const struct {
    const char* what;
    int first, last, rows, current, top;
    std::vector<Step> steps;
  } cases[] = {
      {"Down inside, then at the bottom edge scrolls by one",
       1,
       30,
       10,
       9,
       0,
       {{scan::kDown, C::highlight, 10, 0}, {scan::kDown, C::scroll_up, 11, 1}}},
      {"Up at the top edge scrolls by one",
       1,
       30,
       10,
       12,
       11,
       {{scan::kUp, C::scroll_down, 11, 10}, {scan::kUp, C::scroll_down, 10, 9}}},
      {"Up on first, Down on last: nothing",
       3,
       8,
       6,
       3,
       2,
       {{scan::kUp, C::none, 3, 2}, {scan::kEnd, C::highlight, 8, 2}, {scan::kDown, C::none, 8, 2}}},
      {"PgDn: a page on, centred when out of sight, stops on last",
       1,
       30,
       10,
       1,
       0,
       {{scan::kPgDn, C::redraw, 11, 5}, {scan::kPgDn, C::redraw, 21, 15}, {scan::kPgDn, C::redraw, 30, 20}}},
      {"PgUp to first; Home and End",
       1,
       30,
       10,
       3,
       0,
       {{scan::kPgUp, C::highlight, 1, 0},
        {scan::kCtrlEnd, C::redraw, 30, 20},
        {scan::kCtrlHome, C::redraw, 1, 0},
        {scan::kHome, C::highlight, 1, 0}}},
      {"other keys are ignored", 1, 30, 10, 5, 0, {{scan::kLeft, C::none, 5, 0}, {scan::kF1, C::none, 5, 0}}},
      {"no items: nothing moves", 1, 0, 0, 0, 0, {{scan::kDown, C::none, 0, 0}, {scan::kEnd, C::none, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The view lives through all steps of the case, so a wrong top in one step also upsets those
    // after it.
    ScrollView v{c.first, c.last, c.rows, c.current, c.top};
    for (const Step& s : c.steps) {
      SCOPED_TRACE(static_cast<int>(s.key));
      EXPECT_EQ(move_view(v, s.key), s.change);
      EXPECT_EQ(v.current, s.current);
      EXPECT_EQ(v.top, s.top);
    }
  }
}

// With top 45 the rows show 46..55, so 55 is the last item reachable without a redraw. Item 80
// gets top 80 - 5 - 1 = 74; for 500, cut to 100, centring would give 94, but top stops at 100 - 10
// = 90.
TEST(ScrollView, GoingToAnItem) {
  ScrollView v{1, 100, 10, 50, 45};
  EXPECT_EQ(go_to_item(v, 55), C::highlight);  // visible: the highlight moves
  EXPECT_EQ(v.top, 45);
  EXPECT_EQ(go_to_item(v, 80), C::redraw);  // out of sight: centred
  EXPECT_EQ(v.current, 80);
  EXPECT_EQ(v.top, 74);
  EXPECT_EQ(go_to_item(v, 500), C::redraw);  // clamped to last
  EXPECT_EQ(v.current, 100);
  EXPECT_EQ(v.top, 90);
}

}  // namespace
}  // namespace ui
