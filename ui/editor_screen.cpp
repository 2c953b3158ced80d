/*
 * Joins the editing models to the toolkit, the screen and the keyboard. apply_key copies the
 * settings out, lets the model change them and stores them back, so Ins pressed in one field still
 * holds in the next.
 */
#include "ui/editor_screen.h"

#include "platform/platform.h"
#include "ui/cursor.h"
#include "ui/keyboard.h"
#include "ui/toolkit.h"

namespace ui {
namespace {

constexpr std::uint16_t kOverwriteCursorShape = 0x0010;  // the full block

}  // namespace

EditorSettings editor_settings() {
  const Toolkit& t = toolkit();
  return {t.INSERT_MODE, t.STAY_IN_FIELD, t.CLEAR_ON_TYPE};
}

void keep_editor_settings(const EditorSettings& settings) {
  Toolkit& t = toolkit();
  t.INSERT_MODE = settings.insert_mode;
  t.STAY_IN_FIELD = settings.stay_in_field;
  t.CLEAR_ON_TYPE = settings.clear_on_type;
}

void show_editor_cursor(int x, int y) {
  platform::TextScreen& s = platform::current().screen;
  // gotoxy counts from the window's corner: with the window's left edge at 10, absolute column 15
  // becomes 6.
  s.gotoxy(x - s.window_left() + 1, y - s.window_top() + 1);
  set_editor_cursor_shape();
}

void set_editor_cursor_shape() {
  SET_CURSOR_SHAPE(toolkit().INSERT_MODE ? toolkit().startup_cursor_shape : kOverwriteCursorShape);
}

platform::Key read_editor_key() {
  std::uint8_t ch = 0, code = 0;
  bool extended = false;
  GET_KEY(ch, code, extended);
  // ch is dropped; callers tell keys apart by code and extended together.
  return {code, extended};
}

}  // namespace ui
