#include "ui/text_window.h"

#include <algorithm>

#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "support/strings.h"
#include "ui/box_text.h"
#include "ui/boxes.h"
#include "ui/cursor.h"
#include "ui/edit_line.h"
#include "ui/editor_screen.h"
#include "ui/screen_state.h"
#include "ui/sound.h"
#include "ui/text_editor.h"

namespace ui {
namespace {

struct Window {
  int x, y, width, height;

  // Row r (from 1) showing `text` (cut to the line width, padded to the window) in colour.
  void draw_row(int r, std::string_view text, std::uint8_t colour) const {
    // The cut leaves the last column blank and the padding overwrites what stood there: width 10
    // shows 9 characters and a space. The width must be at least 2, which TEXT_WINDOW ensures.
    std::string row = support::fitted_right(text.substr(0, static_cast<std::size_t>(width - 1)), width);
    put_clipped(x, y + r - 1, row, colour, x, x + width - 1);
  }

  void draw_lines(const std::vector<std::string>& lines, int top, std::uint8_t colour) const {
    for (int r = 1; r <= height; ++r) {
      const std::size_t i = static_cast<std::size_t>(top + r - 1);
      // Rows past the end of the text are drawn blank, which clears lines left over from before a
      // deletion or scroll.
      draw_row(r, i < lines.size() ? std::string_view(lines[i]) : std::string_view(), colour);
    }
  }

  // The rows, the current line as its editing stands.
  void draw(const TextEditor& editor, std::uint8_t edit_colour, std::uint8_t window_colour) const {
    draw_lines(editor.lines(), editor.top(), window_colour);
    // lines() still holds the current line as it was before its editing, so the live text is drawn
    // over it.
    put_clipped(x, y + editor.current() - editor.top() - 1, editor.line().text(), edit_colour, x,
                x + width - 2);
  }
};

}  // namespace

bool TEXT_WINDOW(std::vector<std::string>& lines, const KeySet& exit_keys, const TextWindowSettings& settings,
                 TextWindowPlace& place, std::uint16_t& key) {
  const int x = settings.x, y = settings.y;
  if (x + settings.width > 80 || y + settings.height > 25) {
    ERROR_BOX(x + settings.width > 80 ? "ТЕКСТ ВЫТАРЧИВАЕТ ПО ГОРИЗОНТАЛИ"_cp
                                      : "ТЕКСТ ВЫТАРЧИВАЕТ ПО ВЕРТИКАЛИ"_cp);
    key = platform::ascii::kEsc;  // the window refused is left as with Esc
    return false;
  }
  platform::TextScreen& s = platform::current().screen;
  const std::uint8_t entry_colour = s.text_attr;
  const std::uint8_t edit_colour = settings.edit_colour, window_colour = settings.window_colour;
  s.text_attr = window_colour;
  const Window window{x, y, std::max<int>(settings.width, 2), std::max<int>(settings.height, 1)};
  if (settings.mode != kTextWindowEdit) {
    window.draw_lines(lines, std::max<int>(place.top, 0), window_colour);
    s.text_attr = entry_colour;
    return false;
  }

  TextEditor editor(lines, exit_keys, {settings.max_lines, window.height, window.width - 1, settings.upcase},
                    place.current);
  while (!editor.ended()) {
    HIDE_CURSOR();
    window.draw(editor, edit_colour, window_colour);
    show_editor_cursor(x + editor.column() - 1, y + editor.current() - editor.top() - 1);
    switch (apply_key(editor, read_editor_key())) {
      case TextEditor::Step::click: CLICK(); break;
      case TextEditor::Step::beep: BEEP_ERROR(); break;
      default: break;
    }
  }
  window.draw_lines(editor.lines(), editor.top(), window_colour);
  FULL_WINDOW();
  s.text_attr = entry_colour;
  SHOW_CURSOR();
  lines = editor.lines();
  place = {static_cast<std::int16_t>(editor.current()), static_cast<std::int16_t>(editor.top()),
           static_cast<std::int16_t>(editor.column())};
  key = editor.key();
  return editor.changed();
}

}  // namespace ui
