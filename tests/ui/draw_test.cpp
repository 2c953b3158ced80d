/*
 * Draws on the harness's text screen and reads the characters and colours back cell by cell.
 * Positions are 1-based, but their order differs: cells() takes the row before its column range,
 * while attr_at() takes the column first. Several tests set a distinctive window, cursor or
 * text_attr beforehand, because the routines share that state and must leave it as they found it.
 */
#include "ui/draw.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp866.h"
#include "tests/harness/harness.h"
#include "ui/screen_state.h"

namespace {

class Draw : public harness::HarnessTest {
 protected:
  platform::TextScreen& s() { return h.screen(); }
  std::array<int, 4> window() {
    return {s().window_left(), s().window_top(), s().window_right(), s().window_bottom()};
  }
};

TEST_F(Draw, FramesDrawBordersInTheFrameColourAndKeepTheCurrentColour) {
  s().text_attr = 0x07;
  ui::FRAME_DOUBLE(3, 2, 12, 5, 0x1F, 0x4E, "");
  EXPECT_EQ(h.cells(2, 3, 12), "╔════════╗");
  EXPECT_EQ(h.cells(3, 3, 12), "║        ║");
  EXPECT_EQ(h.cells(4, 3, 12), "║        ║");
  EXPECT_EQ(h.cells(5, 3, 12), "╚════════╝");
  EXPECT_EQ(s().attr_at(3, 2), 0x1F);
  EXPECT_EQ(s().attr_at(12, 4), 0x1F);
  EXPECT_EQ(s().attr_at(5, 3), 0x07);  // inside untouched
  EXPECT_EQ(s().text_attr, 0x07);

  ui::FRAME_SINGLE(20, 10, 22, 12, 0x70, 0x70, "");
  EXPECT_EQ(h.cells(10, 20, 22), "┌─┐");
  EXPECT_EQ(h.cells(11, 20, 22), "│ │");
  EXPECT_EQ(h.cells(12, 20, 22), "└─┘");
}

TEST_F(Draw, FrameTitleIsCentredOnTheTopBorderOnlyWhenItFits) {
  const struct {
    const char* title;
    const char* top;  // columns 1..10 of row 1
    bool drawn;
  } cases[] = {
      {"ОШИБКА", "╔═ОШИБКА═╗", true},
      {"АБВ", "╔══АБВ═══╗", true},           // at x1 + (10 - 3) div 2
      {"1234567890", "1234567890", true},    // exactly the box width: covers both corners
      {"12345678901", "╔════════╗", false},  // longer than the box: no title
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    s().clrscr();
    ui::FULL_WINDOW();
    ui::FRAME_DOUBLE(1, 1, 10, 3, 0x1F, 0x4E, *harness::screen_bytes(c.title));
    EXPECT_EQ(h.cells(1, 1, 10), c.top);
    // Each title that is drawn covers column 5 (ОШИБКА takes 3..8, АБВ 4..6), so this one cell
    // tells whether a title was written.
    EXPECT_EQ(s().attr_at(5, 1), c.drawn ? 0x4E : 0x1F);  // the title in its own colour
  }
}

TEST_F(Draw, PutStringWritesDirectlyInTheCurrentColour) {
  // Both writes below land outside this window, at whole-screen coordinates: from column 78 only
  // abc fits into 78..80.
  s().set_window(30, 10, 50, 12);
  s().gotoxy(2, 2);
  s().text_attr = 0x2A;
  ui::PUT_STRING(78, 1, "abcdef");  // off the right edge: cut
  ui::PUT_CHAR(1, 25, 'z');
  EXPECT_EQ(h.cells(1, 78, 80), "abc");
  EXPECT_EQ(s().attr_at(79, 1), 0x2A);
  EXPECT_EQ(h.cells(25, 1, 1), "z");
  EXPECT_EQ(s().wherex(), 2);
  EXPECT_EQ(s().wherey(), 2);
}

TEST_F(Draw, PaintRowChangesOnlyColours) {
  ui::PUT_STRING(1, 4, "highlight");
  // The arguments are colour, x1, x2, y. Columns 1 and 6 keep 0x07, which shows that the range
  // 2..5 includes both ends and nothing more.
  ui::PAINT_ROW(0x70, 2, 5, 4);
  EXPECT_EQ(h.cells(4, 1, 9), "highlight");
  EXPECT_EQ(s().attr_at(1, 4), 0x07);
  EXPECT_EQ(s().attr_at(2, 4), 0x70);
  EXPECT_EQ(s().attr_at(5, 4), 0x70);
  EXPECT_EQ(s().attr_at(6, 4), 0x07);
  ui::PAINT_ROW(0x4F, 6, 5, 4);  // x2 < x1: nothing
  EXPECT_EQ(s().attr_at(5, 4), 0x70);
  EXPECT_EQ(s().attr_at(6, 4), 0x07);
}

TEST_F(Draw, ClearRoutinesClearTheAreaAndRestoreWindowAndColour) {
  for (int y = 1; y <= 25; ++y) ui::PUT_STRING(1, static_cast<std::uint8_t>(y), std::string(80, 'x'));
  s().set_window(5, 5, 20, 8);
  s().text_attr = 0x1B;

  // The arguments are colour, y1, x1, y2, x2, so this blanks columns 10..12 of rows 3 and 4,
  // although the window set above starts at row 5.
  ui::CLEAR_RECT(0x30, 3, 10, 4, 12);
  EXPECT_EQ(h.cells(3, 9, 13), "x   x");
  EXPECT_EQ(h.cells(4, 9, 13), "x   x");
  EXPECT_EQ(h.cells(2, 10, 12), "xxx");
  EXPECT_EQ(h.cells(5, 10, 12), "xxx");
  EXPECT_EQ(s().attr_at(10, 3), 0x30);
  EXPECT_EQ(s().attr_at(9, 3), 0x07);

  ui::CLEAR_FROM_ROW(0x07, 24);
  EXPECT_EQ(h.cells(23, 1, 80), std::string(80, 'x'));
  EXPECT_EQ(h.cells(24, 1, 80), std::string(80, ' '));
  EXPECT_EQ(h.cells(25, 1, 80), std::string(80, ' '));

  EXPECT_EQ(window(), (std::array{5, 5, 20, 8}));
  EXPECT_EQ(s().text_attr, 0x1B);
  // Whatever the clears push on the video stack must be popped again.
  EXPECT_TRUE(h.toolkit().video_stack.empty());

  ui::CLEAR_RECT(0x30, 10, 10, 9, 12);  // y2 < y1: nothing
  EXPECT_EQ(h.cells(10, 10, 12), "xxx");
}

TEST_F(Draw, WriteCenteredStartsAtColumnEightyMinusLengthHalved) {
  const struct {
    std::size_t length;
    int column;
  } cases[] = {{10, 35}, {79, 1}, {80, 1}, {1, 39}};
  // The column is (80 - length) div 2, raised to 1 when that gives 0: length 10 starts at 35,
  // while 79 and 80 both start at 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    ui::FULL_WINDOW();
    s().clrscr();
    // The row is taken from the cursor; its column, 50, must have no influence.
    s().gotoxy(50, 7);
    ui::WRITE_CENTERED(std::string(c.length, '#'));
    const std::string row = h.row(7);
    EXPECT_EQ(row.find('#'), static_cast<std::size_t>(c.column - 1));
    EXPECT_EQ(static_cast<std::size_t>(std::count(row.begin(), row.end(), '#')), c.length);
  }
}

}  // namespace
