#include "platform/screen.h"

#include <gtest/gtest.h>

namespace {
using platform::TextScreen;

TEST(TextScreen, WriteWrapsAndScrollsInsideTheWindow) {
  TextScreen s;
  s.set_window(10, 5, 13, 6);
  s.text_attr = 0x1E;
  s.write("abcdefghij");
  // 4 columns, 2 rows: "abcd" scrolled away, "efgh" on row 5, "ij" on row 6.
  EXPECT_EQ(s.text(5, 10, 13), "efgh");
  EXPECT_EQ(s.text(6, 10, 13), "ij  ");
  EXPECT_EQ(s.attr_at(10, 5), 0x1E);
  EXPECT_EQ(s.char_at(9, 5), ' ');  // outside the window untouched
  EXPECT_EQ(s.wherex(), 3);
  EXPECT_EQ(s.wherey(), 2);
}

TEST(TextScreen, InsertAndDeleteLineStayInTheWindow) {
  TextScreen s;
  s.set_window(1, 1, 80, 3);
  s.write("one\r\ntwo\r\nthree");
  s.gotoxy(1, 2);
  s.insline();
  EXPECT_EQ(s.text(2, 1, 3), "   ");
  EXPECT_EQ(s.text(3, 1, 3), "two");
  s.delline();
  EXPECT_EQ(s.text(2, 1, 3), "two");
  EXPECT_EQ(s.text(3, 1, 3), "   ");
}

TEST(TextScreen, OffScreenWritesAreIgnored) {
  TextScreen s;
  s.put_cell(0, 1, 'x', 1);
  s.put_cell(81, 25, 'x', 1);
  s.put_cell(1, 26, 'x', 1);
  for (int i = 0; i < TextScreen::kBytes; i += 2) ASSERT_EQ(s.video()[i], ' ');
}

TEST(TextScreen, RunsAndBordersAreCutAtTheScreensEdges) {
  TextScreen s;
  s.put_text(78, 1, "abcd", 0x1E);    // "abc" on the screen, "d" past its right edge
  s.put_text(-1, 2, "abcd", 0x1E);    // "cd" from column 1
  s.fill(79, 24, 85, 30, '#', 0x2F);  // the 2x2 corner only
  s.fill(5, 5, 4, 5, '!', 0x2F);      // empty
  s.draw_border(platform::kSingleBorder, 70, 20, 90, 22, 0x1F);  // right side off the screen
  EXPECT_EQ(s.text(1, 77, 80), " abc");
  EXPECT_EQ(s.attr_at(79, 1), 0x1E);
  EXPECT_EQ(s.text(2, 1, 3), "cd ");
  EXPECT_EQ(s.text(24, 78, 80), " ##");
  EXPECT_EQ(s.text(25, 78, 80), " ##");
  EXPECT_EQ(s.char_at(5, 5), ' ');
  EXPECT_EQ(s.text(20, 69, 72), " \xDA\xC4\xC4");
  EXPECT_EQ(s.text(21, 69, 71), " \xB3 ");
  EXPECT_EQ(s.text(22, 79, 80), "\xC4\xC4");
  EXPECT_EQ(s.attr_at(80, 22), 0x1F);
}
}  // namespace
