/*
 * Changes the cursor shape and the blink switch of the current screen, with the shape to return to
 * kept in the toolkit.
 */
#include "ui/cursor.h"

#include "platform/platform.h"
#include "ui/toolkit.h"

namespace ui {

void HIDE_CURSOR() {
  Toolkit& t = toolkit();
  platform::TextScreen& s = platform::current().screen;
  // 0 stands for "none remembered". Without the test a second HIDE_CURSOR would remember the
  // hidden shape, and SHOW_CURSOR would leave the cursor invisible.
  if (t.remembered_cursor_shape == 0) t.remembered_cursor_shape = s.cursor_shape;
  s.cursor_shape = platform::TextScreen::kHiddenCursorShape;
}

void SHOW_CURSOR() {
  Toolkit& t = toolkit();
  platform::current().screen.cursor_shape =
      t.remembered_cursor_shape != 0 ? t.remembered_cursor_shape : t.startup_cursor_shape;
  t.remembered_cursor_shape = 0;
}

void SET_CURSOR_SHAPE(std::uint16_t shape) { platform::current().screen.cursor_shape = shape; }

void BLINK_OFF() { platform::current().screen.blink = false; }
void BLINK_ON() { platform::current().screen.blink = true; }

}  // namespace ui
