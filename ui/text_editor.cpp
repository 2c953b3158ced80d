/*
 * Runs the editing of a multi-line text as a state machine fed one key at a time. apply passes the
 * key to the line editor. When that ends, its text goes back into lines_ and command changes the
 * lines, the current line and the scroll position. Each command that does not end the editing
 * opens a new line editor on the resulting current line. At the end, finish settles which version
 * of the text the caller gets.
 */
#include "ui/text_editor.h"

#include <algorithm>
#include <cstdlib>

#include "db/dbfile.h"
#include "support/strings.h"
#include "support/text_lines.h"

namespace ui {
namespace {

namespace ascii = platform::ascii;
namespace scan = platform::scan;

// The 0 must be replaced before the clamp, which would otherwise turn it into 1 line instead of
// the maximum.
TextLayout limited(TextLayout l) {
  if (l.max_lines == 0) l.max_lines = db::kMaxTextLines;
  l.max_lines = std::clamp(l.max_lines, 1, db::kMaxTextLines);
  l.height = std::max(l.height, 1);
  l.line_width = std::clamp(l.line_width, 1, kMaxLineWidth);
  return l;
}

int text_end(const std::string& line) { return static_cast<int>(support::trimmed_right(line).size()); }

}  // namespace

// given_ is declared before lines_, so it is copied from the argument before the move empties it.
// line_ starts as a placeholder, because edit_current can only build the real one once the text,
// layout and current line are settled.
TextEditor::TextEditor(std::vector<std::string> lines, const KeySet& exit_keys, const TextLayout& layout,
                       int current)
    : given_(lines),
      exit_keys_(exit_keys),
      line_keys_(exit_keys),
      layout_(limited(layout)),
      lines_(std::move(lines)),
      line_("", 1, {}, {}) {
  // line_keys_ stops the line editor, while exit_keys_ alone decides whether such a key also ends
  // the whole editing.
  for (std::uint8_t k : {ascii::kTab, scan::kShiftTab, kCtrlY, scan::kHome, scan::kUp, scan::kPgUp,
                         scan::kEnd, scan::kDown, scan::kPgDn, scan::kCtrlEnd, scan::kCtrlHome})
    line_keys_.add(k);
  if (lines_.empty()) lines_.emplace_back();
  current_ = std::clamp(current == 0 ? 1 : std::abs(current), 1, count());
  const int height = layout_.height;
  top_ = current_ < height ? 0 : std::clamp(current_ - height / 2 - 1, 0, std::max(0, count() - height));
  edit_current(1);
}

// Needs current_ within 1..count() and the line already stored, since the previous line editor and
// its text are replaced.
void TextEditor::edit_current(int column) {
  line_ = LineEditor(lines_[static_cast<std::size_t>(current_ - 1)], column,
                     {layout_.line_width, db::kTypeS, layout_.upcase, true}, line_keys_);
}

TextEditor::Step TextEditor::apply(platform::Key key, EditorSettings& settings) {
  const LineEditor::Step step = line_.apply(key, settings);
  if (step == LineEditor::Step::click) return Step::click;
  if (step == LineEditor::Step::going_on) return Step::going_on;
  const std::string edited = line_.text();
  std::string& stored = lines_[static_cast<std::size_t>(current_ - 1)];
  // The text is written back before command runs, because split and join work on lines_. Comparing
  // with the stored line means that typing a character and deleting it again is no change.
  if (line_.changed() && stored != support::trimmed_right(edited)) {
    stored = support::trimmed_right(edited);
    changed_ = true;
  }
  beep_ = false;
  command(line_.key(), line_.extended(), edited, settings);
  if (ended_) {
    finish();
    return Step::ended;
  }
  return beep_ ? Step::beep : Step::going_on;
}

void TextEditor::command(std::uint16_t key, bool extended, const std::string& edited,
                         EditorSettings& settings) {
  const auto end = [this](std::uint16_t k) {
    ended_ = true;
    key_ = k;
  };
  // Exit keys are tested first, so they override the window's own meaning of a key such as Up. A
  // plain printable character never ends the editing, even if its code is in the set.
  if (key < 256 && (extended || key < 32) && exit_keys_.contains(static_cast<std::uint8_t>(key)))
    return end(key);
  int column = line_.position();
  const int height = layout_.height;
  // A code of 256 or more carries a character typed past the line's end, as 256 plus its byte.
  if (key >= 256) {
    column = wrap(static_cast<char>(key - 256), edited, column);
  } else if (extended) {
    switch (key) {
      case scan::kShiftTab: return end(scan::kLeft);
      case scan::kUp: go_to(current_ - 1); break;
      case scan::kDown: go_to(current_ + 1); break;
      case scan::kPgUp:
        // top_ moves with the current line, so the cursor keeps its window row where the text
        // allows. Overshoot is corrected by the clamps after the switch.
        top_ -= height;
        go_to(current_ - height);
        break;
      case scan::kPgDn:
        top_ += height;
        go_to(current_ + height);
        break;
      case scan::kHome: column = 1; break;
      case scan::kEnd: column = text_end(lines_[static_cast<std::size_t>(current_ - 1)]) + 1; break;
      case scan::kCtrlHome:
        go_to(1);
        column = 1;
        break;
      case scan::kCtrlEnd:
        go_to(count());
        column = text_end(lines_[static_cast<std::size_t>(current_ - 1)]) + 1;
        break;
      case scan::kDel:
        if (current_ < count()) {
          // The column is taken before the join, while the line still ends where the next one will
          // be attached.
          column = text_end(lines_[static_cast<std::size_t>(current_ - 1)]) + 1;
          join(current_);
        }
        break;
      default: break;  // Left and Right at the ends of the line
    }
  } else {
    switch (key) {
      case ascii::kTab: return end(scan::kRight);
      case kCtrlY:
        // The last line is emptied rather than erased: edit_current needs at least one line.
        if (count() > 1) {
          lines_.erase(lines_.begin() + (current_ - 1));
          current_ = std::min(current_, count());
        } else {
          lines_[0].clear();
        }
        changed_ = true;
        column = 1;
        break;
      case ascii::kEnter:
        if (settings.insert_mode && count() < layout_.max_lines) split(column);
        // After a split there is always a next line. Without one, on the last line, only the
        // column changes.
        if (current_ < count()) ++current_;
        column = 1;
        break;
      case ascii::kBackspace:
        if (current_ > 1) {
          column = text_end(lines_[static_cast<std::size_t>(current_ - 2)]) + 1;
          join(current_ - 1);
          --current_;
        }
        break;
      default: break;  // Esc and other control characters that are no exit keys
    }
  }
  top_ = std::clamp(top_, 0, std::max(0, count() - height));
  top_ = std::min(top_, current_ - 1);
  if (current_ > top_ + height) top_ = current_ - height;
  edit_current(column);
}

void TextEditor::go_to(int line) { current_ = std::clamp(line, 1, count()); }

void TextEditor::split(int column) {
  std::string& line = lines_[static_cast<std::size_t>(current_ - 1)];
  // The stored line is trimmed and may be shorter than the cursor column; the limit then gives an
  // empty new line instead of an out-of-range substr.
  const std::size_t at = std::min(static_cast<std::size_t>(column - 1), line.size());
  std::string rest = line.substr(at);
  line = support::trimmed_right(line.substr(0, at));
  lines_.insert(lines_.begin() + current_, std::move(rest));
  changed_ = true;
}

// No space is added at the seam. With width 10, "abcdefgh" and "ijkl" become "abcdefghij" and
// "kl"; only when everything fits does the second line disappear.
void TextEditor::join(int first) {
  std::string joined = lines_[static_cast<std::size_t>(first - 1)] + lines_[static_cast<std::size_t>(first)];
  const auto width = static_cast<std::size_t>(layout_.line_width);
  if (joined.size() > width) {
    lines_[static_cast<std::size_t>(first)] = joined.substr(width);
    joined.resize(width);
    lines_[static_cast<std::size_t>(first - 1)] = std::move(joined);
  } else {
    lines_[static_cast<std::size_t>(first - 1)] = std::move(joined);
    lines_.erase(lines_.begin() + first);
  }
  changed_ = true;
}

// A character typed past the end of the current line (its text was `edited`); returns the
// column to go on at.
int TextEditor::wrap(char ch, const std::string& edited, int column) {
  const std::size_t space = edited.rfind(' ');
  // A typed space needs no earlier space in the line, since no word has to move.
  if (count() >= layout_.max_lines || (ch != ' ' && space == std::string::npos)) {
    beep_ = true;
    return column;
  }
  std::string moved;  // a space typed at the end opens an empty line
  if (ch != ' ') {
    // Typing x after "one two" leaves "one" here and puts "twox" on the new line, with the cursor
    // at column 5.
    moved = edited.substr(space + 1) + ch;
    lines_[static_cast<std::size_t>(current_ - 1)] = support::trimmed_right(edited.substr(0, space));
  }
  lines_.insert(lines_.begin() + current_, moved);
  ++current_;
  changed_ = true;
  return static_cast<int>(moved.size()) + 1;
}

void TextEditor::finish() {
  if (changed_ && support::text_is_empty(given_) && support::text_is_empty(lines_)) changed_ = false;
  if (changed_) {
    support::normalise_text_lines(lines_, current_);
  } else {
    lines_ = given_;
    // The original may have no lines at all, although the constructor added one for editing; the
    // inner max then keeps the clamp's range valid.
    current_ = std::clamp(current_, 1, std::max(1, count()));
  }
  top_ = std::clamp(top_, 0, current_ - 1);
}

}  // namespace ui
