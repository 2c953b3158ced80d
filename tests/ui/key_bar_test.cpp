/*
 * Draws key bars on row 25 of a headless screen and compares the characters, the attributes and
 * the labels kept in the toolkit. The bar text is split at slashes: with three or more parts it
 * gives numbered labels, with fewer it is shown whole as a centred hint. The key set decides which
 * labels appear, and the adapter's colour flag, which has to be set before drawing, decides
 * whether the bar colour is adjusted.
 */
#include "ui/key_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp866.h"
#include "tests/harness/harness.h"
#include "tests/ui/box_geometry.h"

namespace {

namespace ascii = platform::ascii;
namespace scan = platform::scan;

using harness::cp;

class KeyBar : public boxtest::BoxTest {
 protected:
  platform::TextScreen& s() { return h.screen(); }
  std::string bottom() { return h.row(25); }
};

TEST_F(KeyBar, LabelsOnlyForTheKeysOfTheSet) {
  // The window ends at row 10 and the colour differs from the bar's, so the checks below show both
  // that the bar is drawn outside the window and that the two settings are restored.
  s().set_window(3, 3, 20, 10);
  s().text_attr = 0x1E;
  ui::KEY_BAR(0x30, cp("Помощь/2/3/4/5/6/7/8/Выход"), {ascii::kEnter, ascii::kEsc, scan::kF1, scan::kF9});
  // Seven label columns and the blank before the next digit. From 2 on, digit n stands in column 9
  // * (n - 1): 2 in column 9, 9 in column 72.
  const std::string gap(8, ' ');
  EXPECT_EQ(bottom(), "1Помощь 2" + gap + "3" + gap + "4" + gap + "5" + gap + "6" + gap + "7" + gap + "8" +
                          gap + "9Выход" + std::string(3, ' '));
  EXPECT_EQ(s().attr_at(1, 25), 0x0E);  // digits in yellow on black
  EXPECT_EQ(s().attr_at(8, 25), 0x0E);  // the two columns of a digit
  EXPECT_EQ(s().attr_at(9, 25), 0x0E);
  EXPECT_EQ(s().attr_at(2, 25), 0x30);  // labels and the rest in the bar colour
  EXPECT_EQ(s().attr_at(12, 25), 0x30);
  EXPECT_EQ(s().attr_at(80, 25), 0x30);
  EXPECT_EQ(s().text_attr, 0x1E);  // colour and window as they were
  EXPECT_EQ(s().window_left(), 3);
  EXPECT_EQ(s().window_bottom(), 10);
  EXPECT_EQ(h.toolkit().key_bar_labels[0], cp("Помощь"));
  EXPECT_EQ(h.toolkit().key_bar_labels[8], cp("Выход"));
}

TEST_F(KeyBar, LabelsAreCutToSevenThenTrimmedAndTheTenthIsNotShown) {
  ui::KEY_BAR(0x30, cp("  Помощь!!/Ред /   Печать/4/5/6/7/8/9/Десять"),
              {scan::kF1, scan::kF2, scan::kF3, scan::kF4, scan::kF5, scan::kF6, scan::kF7, scan::kF8,
               scan::kF9, scan::kF10});
  // The first seven characters are two blanks and five letters, so trimming leaves five and the ь
  // is lost.
  EXPECT_EQ(h.toolkit().key_bar_labels[0], cp("Помощ"));  // cut first, then trimmed
  EXPECT_EQ(h.toolkit().key_bar_labels[1], cp("Ред"));
  EXPECT_EQ(h.toolkit().key_bar_labels[2], cp("Печать"));
  // The tenth label is stored at index 9 although the nine numbered places already fill the 80
  // columns.
  EXPECT_EQ(h.toolkit().key_bar_labels[9], cp("Десять"));
  EXPECT_TRUE(h.screen_has_at(25, 1, "1Помощ  2Ред     3Печать")) << h.dump();
  EXPECT_FALSE(h.screen_has("Десять"));
}

TEST_F(KeyBar, FewerThanThreeLabelsAreACentredYellowHint) {
  const struct {
    std::string bar;
    // The column is (80 - length) div 2, but at least 1: the second text has 25 characters and
    // starts at 27, and the full row gives 0 and starts at 1.
    int column;
  } cases[] = {
      {cp("Нажмите любую клавишу"), 29},  // (80 - 21) div 2
      {cp("Enter - выбор/Esc - выход"), 27},
      {std::string(80, 'h'), 1},  // a full row does not scroll the screen
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bar);
    // A character written in the last cell of row 25 could scroll the screen, and this mark in row
    // 24 would then move.
    s().put_cell(1, 24, 'K', 0x07);
    ui::KEY_BAR(0x30, c.bar, {scan::kF1});
    std::string utf8;
    for (char ch : c.bar)
      platform::append_utf8(utf8, platform::cp866_screen_glyph(static_cast<std::uint8_t>(ch)));
    EXPECT_TRUE(h.screen_has_at(25, c.column, utf8)) << h.dump();
    EXPECT_EQ(s().attr_at(1, 25), 0x0E);
    EXPECT_EQ(s().attr_at(80, 25), 0x0E);
    EXPECT_EQ(s().char_at(1, 24), 'K');
  }
}

TEST_F(KeyBar, WithoutColourDarkBackgroundsBecomeGreen) {
  h.toolkit().adapter.colour = false;
  // Backgrounds 0 and 1 become 2 while the text colour in the low digit stays, so 0x1E turns into
  // 0x2E. Backgrounds from 2 up are left alone.
  const struct {
    std::uint8_t colour, shown;
  } cases[] = {{0x0F, 0x2F}, {0x1E, 0x2E}, {0x2E, 0x2E}, {0x30, 0x30}, {0x70, 0x70}};
  for (const auto& c : cases) {
    // Three labels are needed here, since a shorter text would be drawn as a hint that ignores the
    // bar colour.
    ui::KEY_BAR(c.colour, "a/b/c", {scan::kF1});
    EXPECT_EQ(s().attr_at(2, 25), c.shown) << int(c.colour);
  }
}

}  // namespace
