// The rules of the text window's editing, as a model: lines of a text, the current line
// edited by a LineEditor in text-window mode, and one step per key. TEXT_WINDOW draws it.
//
// The line editor ends on the window's own keys (Tab, Shift-Tab, Ctrl-Y, Home, Up, PgUp,
// End, Down, PgDn, Ctrl-End, Ctrl-Home), on Enter and Esc, on Backspace at column 1, on Del
// after the text, and on a character typed past the end of a line (STAY_IN_FIELD off); the
// model then acts on the key:
//   exit keys (control characters or extended keys): the editing ends with that key
//   Tab / Shift-Tab: it ends with Right (77) / Left (75)
//   Up, Down; PgUp, PgDn (a window height); Home, End (column 1 / after the line's last
//     character); Ctrl-Home, Ctrl-End (the first / last line)
//   Enter: with insert on and fewer than max_lines lines the line is split at the column;
//     then the next line, if any, becomes current, at column 1
//   Backspace at column 1 / Del after the text: the line is joined to the previous one / the
//     next one to it; what is longer than the line width stays on the second line
//   Ctrl-Y: the current line is deleted (the only line is emptied)
//   a character past the end: with fewer than max_lines lines, the line's last word moves to
//     a new line below with the character after it (a space opens an empty line); a line
//     without a space, or a full text, is refused (beep)
// On the end a changed text is normalised (support/text_lines.h); a text empty at the start
// and empty again counts as unchanged, and an unchanged text is given back as it came.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "ui/key_set.h"
#include "ui/line_editor.h"

namespace ui {

struct TextLayout {
  int max_lines = 20;   // the most lines the text may have (1..20; 0 means 20)
  int height = 1;       // rows of the window
  int line_width = 1;   // characters of a line: the window's width - 1
  bool upcase = false;  // typed letters are upper-cased
};

class TextEditor {
 public:
  enum class Step { going_on, click, beep, ended };

  // current: the line to start on (its absolute value; 0 is 1), limited to the text; the
  // column starts at 1 and the first line shown centres the current one. A text without
  // lines gets one empty line.
  TextEditor(std::vector<std::string> lines, const KeySet& exit_keys, const TextLayout& layout, int current);

  Step apply(platform::Key key, EditorSettings& settings);

  // The lines as stored (the current line's changes are in line() until its editing ends).
  const std::vector<std::string>& lines() const { return lines_; }
  const LineEditor& line() const { return line_; }
  int current() const { return current_; }  // from 1
  int top() const { return top_; }          // lines above the window
  int column() const { return line_.position(); }
  int count() const { return static_cast<int>(lines_.size()); }
  bool changed() const { return changed_; }
  bool ended() const { return ended_; }
  std::uint16_t key() const { return key_; }  // valid once ended

 private:
  void command(std::uint16_t key, bool extended, const std::string& edited, EditorSettings& settings);
  int wrap(char ch, const std::string& edited, int column);
  void split(int column);
  void join(int first);  // line `first` and the one after it
  void go_to(int line);
  void edit_current(int column);
  void finish();

  std::vector<std::string> given_;
  KeySet exit_keys_;
  KeySet line_keys_;
  TextLayout layout_;
  std::vector<std::string> lines_;
  LineEditor line_;
  int current_ = 1;
  int top_ = 0;
  bool changed_ = false;
  bool ended_ = false;
  bool beep_ = false;
  std::uint16_t key_ = 0;
};

}  // namespace ui
