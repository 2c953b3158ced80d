#include "ui/edit_line.h"

#include "platform/platform.h"
#include "ui/cursor.h"
#include "ui/draw.h"
#include "ui/editor_screen.h"
#include "ui/line_editor.h"
#include "ui/sound.h"

namespace ui {

bool EDIT_LINE(std::uint8_t x, std::uint8_t y, std::uint8_t width, std::uint8_t colour, std::uint8_t type,
               const KeySet& exit_keys, std::string& text, std::uint16_t& key, std::uint8_t& position,
               bool& extended, bool upcase) {
  LineEditor editor(text, position, {width, type, upcase, false}, exit_keys);
  platform::TextScreen& s = platform::current().screen;
  const std::uint8_t entry_colour = s.text_attr;
  s.text_attr = colour;
  for (;;) {
    HIDE_CURSOR();
    // Drawn before the test for the end, so what the last key did to the text is on the screen
    // when the loop stops.
    PUT_STRING(x, y, editor.text());
    show_editor_cursor(x + editor.position() - 1, y);
    if (editor.ended()) break;
    if (apply_key(editor, read_editor_key()) == LineEditor::Step::click) CLICK();
  }
  s.text_attr = entry_colour;
  if (editor.changed()) text = editor.text();
  position = static_cast<std::uint8_t>(editor.position());
  key = editor.key();
  extended = editor.extended();
  return editor.changed();
}

}  // namespace ui
