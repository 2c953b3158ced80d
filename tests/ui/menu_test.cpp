#include "ui/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp866.h"
#include "support/fatal.h"
#include "tests/harness/harness.h"
#include "tests/ui/box_geometry.h"
#include "ui/boxes.h"
#include "ui/screen_state.h"

namespace {

using boxtest::find_frame;
using boxtest::Rect;

using harness::cp;

constexpr std::uint8_t kSel = 0x70, kNorm = 0x1F;
using platform::ascii::kEnter;
using platform::ascii::kEsc;
using platform::scan::kF1;

// "1/2/.../n".
std::string numbered(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += (i > 1 ? "/" : "") + std::to_string(i);
  return s;
}

class Menu : public boxtest::BoxTest {
 protected:
  platform::TextScreen& s() { return h.screen(); }
  struct Result {
    std::int16_t sel, top;
    std::uint16_t key;
  };
  Result run(std::string_view items, std::int16_t sel, std::int16_t top = 0, std::int16_t max_rows = 20,
             std::int16_t y = 0, std::int16_t x = 0, std::string_view title = "", std::int16_t first = 0,
             std::int16_t last = 0, ui::KeySet keys = {kEnter, kEsc, kF1}) {
    Result r{sel, top, 0};
    ui::MENU(items, keys, {.selected = kSel, .normal = kNorm},
             {.max_rows = max_rows, .y = y, .x = x, .title = title, .first = first, .last = last}, r.sel,
             r.top, r.key);
    return r;
  }
  // The text of a menu row from the first item column (after the leading space), trimmed.
  std::string item_at(int row, int x) {
    std::string out;
    for (int c = x + 1; c <= 80 && s().char_at(c, row) != 179 && s().char_at(c, row) != 186; ++c)
      platform::append_utf8(out, platform::cp866_screen_glyph(s().char_at(c, row)));
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }
};

TEST_F(Menu, Geometry) {
  const struct {
    const char* what;
    std::string items, title;
    int max_rows, y, x;
    Rect frame;
  } cases[] = {
      {"centred", cp("Один/Два/Три"), "", 20, 0, 0, {35, 10, 42, 14}},
      {"given corner: first item at y + 1, x + 1", cp("Один/Два/Три"), "", 20, 2, 4, {4, 2, 11, 6}},
      {"the title widens it", cp("Один/Два/Три"), cp("Заголовок"), 20, 0, 0, {33, 10, 44, 14}},
      {"maxRows limits the rows", numbered(30), "", 10, 0, 0, {36, 6, 41, 17}},
      {"W 76 centred: moved inside", std::string(74, 'w'), "", 20, 0, 0, {1, 11, 78, 13}},
      {"W 77 centred: moved inside", std::string(75, 'w'), "", 20, 0, 0, {1, 11, 79, 13}},
      {"W 78 centred: moved inside", std::string(76, 'w'), "", 20, 0, 0, {1, 11, 80, 13}},
      {"W 78 from the title", "a", std::string(77, 'T'), 20, 0, 0, {1, 11, 80, 13}},
      {"23 rows centred: moved inside", numbered(23), "", 23, 0, 0, {36, 1, 41, 25}},
      {"22 rows centred: moved inside", numbered(22), "", 23, 0, 0, {36, 1, 41, 24}},
      {"exactly to the right edge", "abc", "", 20, 1, 74, {74, 1, 80, 3}},
      {"exactly to the bottom edge", "a/b", "", 20, 22, 1, {1, 22, 5, 25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    s().text_attr = 0x07;
    ui::FULL_WINDOW();
    s().clrscr();
    h.script().press("Esc");
    run(c.items, 0, 0, c.max_rows, c.y, c.x, c.title);
    EXPECT_EQ(find_frame(h.script().last_frame(), 201), c.frame)
        << harness::screen_dump(h.script().last_frame());
    EXPECT_EQ(find_frame(s(), 218), c.frame) << h.dump();  // single once it has ended
  }
}

TEST_F(Menu, LayoutErrors) {
  const struct {
    std::string items;
    int max_rows, y, x;
    const char* message;
  } cases[] = {
      {std::string(79, 'x'), 20, 0, 0, "МЕНЮ НЕ ЛЕЗЕТ НА ЭКРАН ПО ГОР."},  // W = 81
      {numbered(24), 30, 0, 0, "МЕНЮ НЕ ЛЕЗЕТ НА ЭКРАН ПО ВЕРТ."},
      {"abcdefghij", 20, 0, 70, "МЕНЮ ВЫТАРЧИВАЕТ ПО ГОРИЗОНТАЛИ"},  // X 71 + W 12 > 80
      {numbered(5), 20, 20, 0, "МЕНЮ ВЫТАРЧИВАЕТ ПО ВЕРТИКАЛИ"},     // Y 21 + R 5 > 25
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    h.script().expect("ОШИБКА").press("Enter");
    try {
      run(c.items, 0, 0, c.max_rows, c.y, c.x);
      ADD_FAILURE() << "no error";
    } catch (const support::ProgramExit& e) {
      EXPECT_EQ(e.message, cp(c.message));
    }
  }
  // In the silent mode the menu returns at once with Esc, waiting for no key.
  ui::ErrorModeScope silent(ui::ErrorMode::silent);
  EXPECT_EQ(run(std::string(79, 'x'), 0).key, kEsc);
  EXPECT_TRUE(h.toolkit().error_flag);
  EXPECT_TRUE(s().cursor_visible());
}

TEST_F(Menu, OpensWithTheCurrentItemCentredAndScrollsByOneRow) {
  // 30 items, 10 rows, sel = -25: the first visible item is 20. Frame rows 6..17, items 7..16.
  h.script().press("Down").press("Down").press("Down").press("Down").expect_at(16, 38, "29");
  h.script().press("Down").expect_at(7, 38, "21").expect_at(16, 38, "30").press("Esc");
  const Result r = run(numbered(30), -25, 0, 10);
  EXPECT_EQ(r.sel, 30);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.key, kEsc);
  EXPECT_EQ(item_at(7, 37), "21");
}

TEST_F(Menu, MovesByTheKeys) {
  const struct {
    std::vector<const char*> keys;
    std::int16_t sel;   // on entry
    std::int16_t want;  // sel on return
    std::int16_t want_top;
  } cases[] = {
      {{"Up"}, 0, 1, 0},               // Up on the first item does nothing
      {{"End", "Down"}, 0, 30, 20},    // nor Down on the last
      {{"PgDn"}, -28, 30, 20},         // PgDn near the end stops on the last item
      {{"PgDn"}, -1, 11, 5},           // one row past the last visible: centred
      {{"PgDn", "PgDn"}, -1, 21, 15},  // not visible: centred
      {{"PgUp"}, -3, 1, 0},
      {{"Ctrl-End", "Ctrl-Home"}, -15, 1, 0},
      {{"Home", "Up", "Down"}, -15, 2, 0},
      {{"Up"}, -21, 20, 15},                                // 20 is visible: only the highlight moves
      {{"Up", "Up", "Up", "Up", "Up", "Up"}, -21, 15, 14},  // scrolls down at 16
      {{"Left", "Right", "Tab", "a"}, -5, 5, 0},            // other keys are ignored
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.keys.front() << " from " << c.sel);
    for (const char* k : c.keys) {
      if (harness::key_named(k) && std::string_view(k).size() > 1)
        h.script().press(k);
      else
        h.script().type(k);
    }
    h.script().press("Esc");
    const Result r = run(numbered(30), c.sel, 0, 10);
    EXPECT_EQ(r.sel, c.want);
    EXPECT_EQ(r.top, c.want_top);
  }
}

TEST_F(Menu, ExitKeysAreControlAndExtendedKeysOfTheSet) {
  // F1 ends it with its scan code and the same item; a letter does nothing.
  h.script().press("Down").type("a").press("F1");
  Result r = run(numbered(5), 0);
  EXPECT_EQ(r.key, kF1);
  EXPECT_EQ(r.sel, 2);
  // 'A' (65) in the set: the printable key does not end it, F7 (scan 65) does.
  h.script().type("A").press("F7");
  r = run(numbered(5), 0, 0, 20, 0, 0, "", 0, 0, {kEsc, 65});
  EXPECT_EQ(r.key, 65);
  // Ctrl-A (1) is a control character: it ends the menu when 1 is in the set.
  h.script().press("Ctrl-A");
  EXPECT_EQ(run(numbered(5), 0, 0, 20, 0, 0, "", 0, 0, {kEsc, 1}).key, 1);
}

TEST_F(Menu, TimeOverIsKeyZero) {
  int polls = 0;
  h.toolkit().time_over = [&] { return ++polls == 2; };
  h.script().press("Down").advance_ms(1000).press("Enter");
  // 0 not in the set: the time-out is ignored.
  Result r = run(numbered(5), 0);
  EXPECT_EQ(r.key, kEnter);
  EXPECT_EQ(r.sel, 2);
  polls = 0;
  h.script().advance_ms(1000);
  r = run(numbered(5), 0, 0, 20, 0, 0, "", 0, 0, {kEnter, kEsc, 0});
  EXPECT_EQ(r.key, 0);
  EXPECT_EQ(r.sel, 1);
}

TEST_F(Menu, FirstAndLastLimitTheItems) {
  h.script().press("End").press("Down").expect_absent("6").press("Home").press("Up").press("Esc");
  const Result r = run(numbered(10), 0, 0, 20, 0, 0, "", 3, 5);
  EXPECT_EQ(r.sel, 3);
  // last beyond the table is cut; sel outside first..last is clamped.
  h.script().press("Esc");
  EXPECT_EQ(run(numbered(4), -9, 0, 20, 0, 0, "", 2, 99).sel, 4);
  h.script().press("Esc");
  EXPECT_EQ(run(numbered(4), -1, 0, 20, 0, 0, "", 2, 0).sel, 2);
}

TEST_F(Menu, EmptyPiecesAreEmptyItems) {
  // A, two separators, B: three items, the second empty. Centred: W 3, X 38, items rows 11..13.
  h.script().press("Down").press("Down").press("Enter");
  const Result r = run("A//B", 0);
  EXPECT_EQ(r.sel, 3);
  EXPECT_EQ(item_at(11, 38), "A");
  EXPECT_EQ(item_at(12, 38), "");
  EXPECT_EQ(item_at(13, 38), "B");
}

TEST_F(Menu, PositiveSelectionContinuesWithoutRedrawing) {
  h.script().press("Esc");
  Result r = run(numbered(30), -12, 0, 10);  // top 6: items 7..16 on rows 7..16
  ASSERT_EQ(r.top, 6);
  s().put_cell(40, 9, '#', kNorm);  // a mark in item 9's row survives a continued menu
  h.script().press("Down").press("Esc");
  r = run(numbered(30), 9, r.top, 10);
  EXPECT_EQ(r.sel, 10);
  EXPECT_EQ(r.top, 6);
  EXPECT_EQ(s().char_at(40, 9), '#');
  // Not visible at the given top: redrawn like -n.
  h.script().press("Esc");
  r = run(numbered(30), 25, 6, 10);
  EXPECT_EQ(r.top, 19);
  EXPECT_EQ(item_at(7, 37), "20");
  // top >= sel counts as not visible.
  h.script().press("Esc");
  r = run(numbered(30), 19, 19, 10);
  EXPECT_EQ(r.top, 13);
}

TEST_F(Menu, TransientBarAndBorderOnLeaving) {
  // Items rows 11..13, columns 39..41; the highlight on row 12 while it runs.
  h.script().press("Down").press("Esc");
  run("a/b/c", 0);
  const platform::TextScreen& f = h.script().last_frame();
  EXPECT_EQ(f.attr_at(39, 12), kSel);
  EXPECT_EQ(f.char_at(37, 10), 201);
  EXPECT_EQ(s().attr_at(39, 12), kNorm);  // removed on leaving
  EXPECT_EQ(s().char_at(37, 10), 218);
  EXPECT_EQ(s().text_attr, 0x07);  // the colour of entry
  EXPECT_EQ(s().window_right(), 80);

  h.toolkit().TRANSIENT_BAR = false;
  h.script().press("Esc");
  run("a/b/c", 0);
  EXPECT_EQ(s().attr_at(39, 12), kNorm);
  EXPECT_EQ(s().attr_at(39, 11), kSel);  // the highlight stays
}

TEST_F(Menu, OverAnItemTableWithTheKeyBar) {
  support::StringTable items = support::NEW_DSTR_TABLE(3);
  items.set(1, cp("Темы"));
  items.set(2, cp("Предметы"));
  items.set(3, cp("Выход"));
  h.toolkit().KEY_BAR_TEXT = cp("Помощь/2/3/4/5/6/7/8/Выход");
  h.script().expect_at(25, 1, "1Помощь 2").expect_at(12, 35, "Предметы").press("Down").press("Enter");
  std::int16_t sel = 0, top = 0;
  std::uint16_t key = 0;
  ui::MENU(items, {kEnter, kEsc, kF1}, {.selected = kSel, .normal = kNorm},
           {.max_rows = 10, .title = cp("Меню")}, sel, top, key);
  EXPECT_EQ(sel, 2);
  EXPECT_EQ(key, kEnter);
  EXPECT_TRUE(h.screen_has_at(10, 37, "Меню"));  // W 10, X 34: the title from column 34 + 3
}

}  // namespace
