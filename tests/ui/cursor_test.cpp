/*
 * Drives the cursor routines and reads their effect back from the harness's screen as a shape
 * word, a visibility flag and a blink flag. Hiding remembers a single shape, not a stack of them,
 * and showing restores that shape and forgets it.
 */
#include "ui/cursor.h"

#include <gtest/gtest.h>

#include "tests/harness/harness.h"

namespace {

class Cursor : public harness::HarnessTest {
 protected:
  std::uint16_t shape() { return h.screen().cursor_shape; }
};

TEST_F(Cursor, OneShowUndoesAnyNumberOfHides) {
  ui::SET_CURSOR_SHAPE(0x0010);
  ui::HIDE_CURSOR();
  EXPECT_EQ(shape(), 0x2000);
  EXPECT_FALSE(h.screen().cursor_visible());
  ui::HIDE_CURSOR();
  ui::SHOW_CURSOR();
  EXPECT_EQ(shape(), 0x0010);  // the shape before the first hide
  EXPECT_TRUE(h.screen().cursor_visible());
}

TEST_F(Cursor, ShowWithNothingRememberedGivesTheStartUpShape) {
  const std::uint16_t start = shape();
  EXPECT_EQ(h.toolkit().startup_cursor_shape, start);
  ui::SET_CURSOR_SHAPE(0x0010);
  ui::SHOW_CURSOR();
  EXPECT_EQ(shape(), start);
  ui::HIDE_CURSOR();
  ui::SHOW_CURSOR();
  // Set without a hide, this shape is never remembered, so the next show replaces it.
  ui::SET_CURSOR_SHAPE(0x0010);
  ui::SHOW_CURSOR();  // the earlier show forgot what it had remembered
  EXPECT_EQ(shape(), start);
}

TEST_F(Cursor, BlinkSwitch) {
  ui::BLINK_OFF();
  EXPECT_FALSE(h.screen().blink);
  ui::BLINK_ON();
  EXPECT_TRUE(h.screen().blink);
}

}  // namespace
