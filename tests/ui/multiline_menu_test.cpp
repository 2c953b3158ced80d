#include "ui/multiline_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "support/fatal.h"
#include "tests/harness/harness.h"
#include "tests/ui/box_geometry.h"

namespace {

using harness::cp;

constexpr ui::MultilineColours kColours{.current = 0x70,
                                        .normal = 0x1F,
                                        .current_marked = 0x74,
                                        .marked = 0x1C,
                                        .frame = 0x1B,
                                        .title = 0x1E,
                                        .text = 0x1A};
using platform::ascii::kEnter;
using platform::ascii::kEsc;

class Multiline : public boxtest::BoxTest {
 protected:
  platform::TextScreen& s() { return h.screen(); }

  // A question of `text` lines above items of the given line counts: line texts "Q1".., and
  // "Ak.j" for line j of item k.
  void make(int text, std::initializer_list<int> item_lines) {
    std::vector<std::string> all;
    for (int i = 1; i <= text; ++i) all.push_back("Q" + std::to_string(i));
    starts_.clear();
    for (int k = 1; int n : item_lines) {
      starts_.push_back(static_cast<std::int16_t>(all.size() + 1));
      for (int j = 1; j <= n; ++j) all.push_back("A" + std::to_string(k) + "." + std::to_string(j));
      ++k;
    }
    starts_.push_back(static_cast<std::int16_t>(all.size() + 1));
    count_ = static_cast<std::int16_t>(item_lines.size());
    lines_ = support::NEW_DSTR_TABLE(static_cast<int>(all.size()));
    for (std::size_t i = 0; i < all.size(); ++i) lines_.set(static_cast<int>(i + 1), all[i]);
  }

  struct Result {
    std::int16_t sel, top;
    std::uint16_t key;
    bool extended;
  };
  Result run(std::int16_t sel, ui::MultilineMode mode = ui::MultilineMode::interactive,
             std::span<bool> marks = {}, ui::KeySet keys = {kEnter, kEsc}, std::int16_t y = 0,
             std::int16_t x = 0, std::int16_t max_rows = 20, std::string_view title = "") {
    Result r{sel, 0, 0xFFFF, true};
    ui::MULTILINE_MENU({.lines = lines_, .count = count_, .starts = starts_, .marks = marks}, keys, kColours,
                       {.max_rows = max_rows, .y = y, .x = x, .title = title}, mode, r.sel, r.top, r.key,
                       r.extended);
    return r;
  }

  support::StringTable lines_;
  std::vector<std::int16_t> starts_;
  std::int16_t count_ = 0;
};

TEST_F(Multiline, BoxWithTextBlockSeparatorAndItems) {
  // 2 text lines, items of 1, 2 and 1 lines: N = 4, W = 6, X = (79 - 6) div 2 = 36,
  // Y = (23 - 4) div 2 + 1 = 10. Rows: top 9, text 10..11, separator 12, items 13..16, bottom 17.
  make(2, {1, 2, 1});
  h.script().press("Esc");
  run(0, ui::MultilineMode::interactive, {}, {kEnter, kEsc}, 0, 0, 20, "T");
  const platform::TextScreen& f = h.script().last_frame();
  const auto at = [&](int y) { return harness::cells_text(f, y, 35, 42); };
  EXPECT_EQ(at(9), "╔══T═══╗");
  EXPECT_EQ(at(10), "║Q1    ║");  // text lines from column X, not indented
  EXPECT_EQ(at(12), "╟──────╢");
  EXPECT_EQ(at(13), "║ A1.1 ║");
  EXPECT_EQ(at(15), "║ A2.2 ║");
  EXPECT_EQ(at(17), "╚══════╝");
  EXPECT_EQ(f.attr_at(36, 10), kColours.text);
  EXPECT_EQ(f.attr_at(35, 10), kColours.frame);
  EXPECT_EQ(f.attr_at(38, 9), kColours.title);
  EXPECT_EQ(f.attr_at(36, 13), kColours.current);  // item 1 current
  EXPECT_EQ(f.attr_at(41, 14), kColours.normal);
  // Left: single border and separator; the highlight removed (TRANSIENT_BAR).
  EXPECT_EQ(h.cells(12, 35, 42), "├──────┤");
  EXPECT_EQ(h.cells(17, 35, 42), "└──────┘");
  EXPECT_EQ(s().attr_at(36, 13), kColours.normal);
  EXPECT_EQ(s().text_attr, 0x07);
}

TEST_F(Multiline, WithoutATextBlockTheFirstRowStaysEmpty) {
  make(0, {1, 1});
  h.script().press("Esc");
  run(0);
  // N = 2: Y = 11, X = 36; row 11 empty, items 12..13, bottom 14.
  EXPECT_EQ(h.cells(10, 35, 42), "┌──────┐");
  EXPECT_EQ(h.cells(11, 35, 42), "│      │");
  EXPECT_EQ(h.cells(12, 35, 42), "│ A1.1 │");
  EXPECT_EQ(h.cells(14, 35, 42), "└──────┘");
}

TEST_F(Multiline, MovesWrapAround) {
  make(1, {2, 1, 3, 1});
  const struct {
    std::vector<const char*> keys;
    std::int16_t sel, want;
  } cases[] = {
      {{"Up"}, 0, 4},  // Up on item 1 goes to the last
      {{"Down"}, -4, 1},     {{"Down", "Down"}, -1, 3},    {{"End", "Home"}, -2, 1}, {{"Ctrl-End"}, -2, 4},
      {{"Ctrl-Home"}, 3, 1}, {{"Left", "x", "F3"}, -3, 3},  // other keys are ignored
      {{"Enter"}, -9, 4},                                   // sel cut to count
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.keys.front() << " from " << c.sel);
    for (const char* k : c.keys) {
      if (std::string_view(k).size() > 1)
        h.script().press(k);
      else
        h.script().type(k);
    }
    if (std::string_view(c.keys.back()) != "Enter") h.script().press("Esc");
    EXPECT_EQ(run(c.sel).sel, c.want);
  }
}

TEST_F(Multiline, ToggleKeyMarksAndMovesOn) {
  make(1, {1, 1, 1, 1});
  h.toolkit().TOGGLE_KEY = platform::Key{' ', false};
  std::array<bool, 4> marks{};
  // Space on item 2 of 4 marks it and goes to 3; on item 4 marks it and goes to 1.
  h.script().press("Down").press("Space").press("Esc");
  Result r = run(0, ui::MultilineMode::interactive, marks);
  EXPECT_EQ(r.sel, 3);
  EXPECT_EQ(marks, (std::array<bool, 4>{false, true, false, false}));
  // Rows: top 9, text 10, separator 11, items 12..15.
  const platform::TextScreen& f = h.script().last_frame();
  EXPECT_EQ(f.attr_at(37, 13), kColours.marked);
  EXPECT_EQ(f.attr_at(37, 14), kColours.current);
  EXPECT_EQ(s().attr_at(37, 13), kColours.marked);  // marks stay shown after leaving

  // End, Space: item 4 marked, on to item 1; Up: item 4 current and marked.
  h.script().press("End").press("Space").press("Up").press("Enter");
  r = run(0, ui::MultilineMode::interactive, marks);
  EXPECT_EQ(marks, (std::array<bool, 4>{false, true, false, true}));
  EXPECT_EQ(r.sel, 4);
  EXPECT_EQ(h.script().last_frame().attr_at(37, 15), kColours.current_marked);
  EXPECT_EQ(h.script().last_frame().attr_at(37, 12), kColours.normal);
}

TEST_F(Multiline, ToggleKeyNeedsMarksAndTheSameExtendedFlag) {
  make(1, {1, 1, 1});
  std::array<bool, 3> marks{};
  // The default toggle key is the extended Ins (82); the character 'R' (82) is not it.
  h.script().type("R").press("Ins").press("Esc");
  EXPECT_EQ(run(0, ui::MultilineMode::interactive, marks).sel, 2);
  EXPECT_EQ(marks, (std::array<bool, 3>{true, false, false}));
  // Without marks Ins is an ordinary extended key: ignored.
  h.script().press("Ins").press("Esc");
  EXPECT_EQ(run(0).sel, 1);
}

TEST_F(Multiline, PrintableExitKeysAndTimeOver) {
  make(1, {1, 1, 1});
  h.script().press("Down").type("3");
  Result r = run(0, ui::MultilineMode::interactive, {}, {kEsc, '1', '2', '3'});
  EXPECT_EQ(r.key, '3');
  EXPECT_EQ(r.sel, 2);
  // The toggle key wins over the same key in the exit set.
  h.toolkit().TOGGLE_KEY = platform::Key{'1', false};
  std::array<bool, 3> marks{};
  h.script().type("1").press("Esc");
  r = run(0, ui::MultilineMode::interactive, marks, {kEsc, '1'});
  EXPECT_EQ(r.key, kEsc);
  EXPECT_TRUE(marks[0]);

  bool over = true;
  h.toolkit().time_over = [&] { return std::exchange(over, false); };
  r = run(-2, ui::MultilineMode::interactive, {}, {kEnter, kEsc, 0});
  EXPECT_EQ(r.key, 0);
  EXPECT_FALSE(r.extended);
  EXPECT_EQ(r.sel, 2);
}

TEST_F(Multiline, ExtendedKeysAreToldApartFromCharactersOfTheirCode) {
  // "P" and "u" are Down's and Ctrl-End's codes, "<" F2's: the moving keys move, any other
  // extended key of the set ends the menu as extended, the characters end it as ordinary.
  make(1, {1, 1, 1});
  const ui::KeySet keys{kEsc, 'P', 'u', '<'};
  h.script().press("Down").press("F2");
  Result r = run(0, ui::MultilineMode::interactive, {}, keys);
  EXPECT_EQ(r.key, '<');
  EXPECT_TRUE(r.extended);
  EXPECT_EQ(r.sel, 2);
  h.script().press("Ctrl-End").type("P");
  r = run(0, ui::MultilineMode::interactive, {}, keys);
  EXPECT_EQ(r.key, 'P');
  EXPECT_FALSE(r.extended);
  EXPECT_EQ(r.sel, 3);
  h.script().type("u");
  EXPECT_EQ(run(0, ui::MultilineMode::interactive, {}, keys).key, 'u');
}

TEST_F(Multiline, DrawOnlyModeWaitsForNoKey) {
  make(1, {1, 1, 1});
  // Rows: top 10, text 11, separator 12, items 13..15; X 36.
  Result r = run(-2, ui::MultilineMode::draw_only);
  EXPECT_EQ(r.key, 0xFFFF);  // untouched
  EXPECT_EQ(s().char_at(35, 10), 218);
  EXPECT_EQ(s().attr_at(37, 14), kColours.normal);  // no current item with TRANSIENT_BAR
  h.toolkit().TRANSIENT_BAR = false;
  run(-2, ui::MultilineMode::draw_only);
  EXPECT_EQ(s().attr_at(37, 14), kColours.current);
  EXPECT_TRUE(s().cursor_visible());
}

TEST_F(Multiline, PositiveSelectionContinuesOnTheScreen) {
  make(1, {1, 1, 1});
  h.script().press("Esc");
  Result r = run(0);
  s().put_cell(39, 15, '#', kColours.normal);  // item 3's row
  h.script().press("Enter");
  r = run(2);
  EXPECT_EQ(r.sel, 2);
  EXPECT_EQ(s().char_at(39, 15), '#');  // not redrawn
  h.script().press("Enter");
  run(-2);
  EXPECT_NE(s().char_at(39, 15), '#');  // redrawn
}

TEST_F(Multiline, TallBoxesAreMovedUpOrCut) {
  make(10, {1, 1, 1, 1, 1});
  h.script().press("Esc");
  run(0);
  // Y (18 div 2 + 1 = 10) would put the bottom border on row 26: moved up one row.
  EXPECT_EQ(s().char_at(35, 8), 218);
  EXPECT_EQ(s().char_at(35, 25), 192);

  make(15, {1, 1, 1, 1, 1, 1, 1, 1});
  h.script().press("End").press("Esc");
  run(0);
  // 15 + 8 + 3 rows cannot fit: the top border on row 1, the last item on row 25, the bottom cut.
  EXPECT_EQ(s().char_at(35, 1), 218);
  EXPECT_TRUE(h.screen_has_at(25, 37, "A8.1")) << h.dump();
  EXPECT_EQ(h.script().last_frame().attr_at(37, 25), kColours.current);
}

TEST_F(Multiline, MalformedStartsAndLayoutErrors) {
  make(1, {1, 1});
  starts_[1] = 1;  // item 2 before item 1
  h.script().press("Enter");
  try {
    run(0);
    ADD_FAILURE() << "no error";
  } catch (const support::ProgramExit& e) {
    EXPECT_EQ(e.message, "MULTILINE_MENU: ILL STARTS");
  }
  make(1, {1, 1});
  starts_.back() = 99;  // past the lines
  h.script().press("Enter");
  EXPECT_THROW(run(0), support::ProgramExit);
  // The width check counts the text block's lines too.
  make(0, {1});
  lines_ = support::NEW_DSTR_TABLE(1);
  lines_.set(1, std::string(79, 'x'));
  h.script().press("Enter");
  try {
    run(0);
    ADD_FAILURE() << "no error";
  } catch (const support::ProgramExit& e) {
    EXPECT_EQ(e.message, cp("МЕНЮ НЕ ЛЕЗЕТ НА ЭКРАН ПО ГОР."));
  }
}

}  // namespace
