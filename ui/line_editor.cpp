/*
 * Holds the text, cursor and result of editing one line, advanced by one key at a time. apply
 * tests the exit keys first, then sends extended keys to extended_key and accepted characters to
 * typed; whatever finishes the editing goes through end, which settles the key reported. Positions
 * count from 1, and width + 1 means just past the last column. The text keeps exactly `width`
 * characters between steps.
 */
#include "ui/line_editor.h"

#include <algorithm>

#include "support/case.h"
#include "support/strings.h"
#include "ui/char_sets.h"

namespace ui {
namespace {

namespace ascii = platform::ascii;
namespace scan = platform::scan;

}  // namespace

LineEditor::LineEditor(std::string_view text, int position, const LineField& field, const KeySet& exit_keys)
    : given_(text), given_position_(position), field_(field), exit_keys_(exit_keys) {
  // The width is cut first because the cursor's limit depends on it.
  field_.width = std::clamp(field_.width, 1, kMaxLineWidth);
  given_position_ = std::clamp(given_position_, 1, field_.width + 1);
  start();
}

// Serves both the constructor and Ctrl-U. Since first_key_ is set again, the character typed after
// Ctrl-U can once more replace the whole value under clear_on_type.
void LineEditor::start() {
  text_ = support::fitted_right(given_, field_.width);
  p_ = given_position_;
  changed_ = false;
  first_key_ = true;
}

int LineEditor::text_end() const { return static_cast<int>(support::trimmed_right(text_).size()); }

// The character at p goes, the rest moves left and a space comes in at the end.
void LineEditor::remove_at(int p) {
  text_.erase(static_cast<std::size_t>(p - 1), 1);
  text_ += ' ';
}

LineEditor::Step LineEditor::apply(platform::Key key, EditorSettings& settings) {
  const std::uint8_t c = key.code;
  if ((key.extended || c < 32) && exit_keys_.contains(c)) return end(c, key.extended, settings);
  // Returns before first_key_ is cleared, so a timeout does not count as the first key.
  if (c == 0 && !key.extended) return Step::going_on;  // the time is over, but not for this editing
  const bool first_key = first_key_;
  first_key_ = false;
  if (key.extended) return extended_key(c, settings);
  switch (c) {
    case ascii::kBackspace:
      // At column 1 there is nothing to delete: a text window is given the key to deal with, a
      // plain field ignores it.
      if (p_ == 1) return field_.text_window ? end(c, false, settings) : Step::going_on;
      // The cursor steps back first: from position 4 it goes to 3 and the third character is
      // removed.
      remove_at(--p_);
      changed_ = true;
      return Step::going_on;
    case ascii::kTab: return end(scan::kRight, false, settings);
    case ascii::kEnter:
    case ascii::kEsc: return end(c, false, settings);
    case kCtrlU: start(); return Step::going_on;
    case ascii::kCtrlBackspace:
      text_.assign(static_cast<std::size_t>(field_.width), ' ');
      p_ = given_position_;
      changed_ = true;
      return Step::going_on;
    default: break;
  }
  if (c >= 32 && type_accepts(field_.type, c)) return typed(c, first_key, settings);
  return Step::click;
}

LineEditor::Step LineEditor::extended_key(std::uint8_t code, EditorSettings& settings) {
  switch (code) {
    case scan::kLeft:
      if (p_ == 1) return end(scan::kLeft, true, settings);
      --p_;
      break;
    case scan::kRight:
      // Right on the last column ends the editing without moving, so only typing or the given
      // position puts the cursor at width + 1.
      if (p_ >= field_.width) return end(scan::kRight, true, settings);
      ++p_;
      break;
    case scan::kShiftTab:
    case scan::kCtrlLeft: return end(scan::kLeft, true, settings);
    case scan::kCtrlRight: return end(scan::kRight, true, settings);
    case scan::kIns: settings.insert_mode = !settings.insert_mode; break;
    case scan::kAltF: settings.stay_in_field = !settings.stay_in_field; break;
    case scan::kDel:
      if (p_ > field_.width) break;
      // The text window joins the next line to this one.
      if (field_.text_window && p_ > text_end()) return end(scan::kDel, true, settings);
      remove_at(p_);
      changed_ = true;
      break;
    default: break;
  }
  return Step::going_on;
}

LineEditor::Step LineEditor::typed(std::uint8_t ch, bool first_key, EditorSettings& settings) {
  const int width = field_.width;
  const bool beyond = p_ > width;
  // A full line of a text window refuses an insertion in its middle, which would push its last
  // character off.
  if (field_.text_window && settings.insert_mode && text_end() >= width && !beyond) return Step::click;
  if (settings.stay_in_field && beyond) return Step::click;
  if (first_key && settings.clear_on_type && settings.insert_mode && !field_.text_window)
    text_.assign(static_cast<std::size_t>(width), ' ');
  const char put = field_.upcase ? support::UPCASE_CHAR(static_cast<char>(ch)) : static_cast<char>(ch);
  if (settings.insert_mode) {
    // At width 5, 'x' typed at position 2 of "abcde" gives "axbcd": the resize drops the "e".
    text_.insert(static_cast<std::size_t>(p_ - 1), 1, put);  // beyond the width it falls off at once
    text_.resize(static_cast<std::size_t>(width));
  } else if (!beyond) {
    text_[static_cast<std::size_t>(p_ - 1)] = put;
  }
  changed_ = true;
  // Past the end of a text window's line: the window wraps the last word.
  if (beyond) return end(static_cast<std::uint16_t>(static_cast<std::uint8_t>(put) + 256), false, settings);
  ++p_;
  // Filling the last column leaves the field: at width 3 the third character moves the cursor to
  // 4, and end() reports Right instead of the character.
  if (p_ > width && !settings.stay_in_field && !field_.text_window) return end(ch, false, settings);
  return Step::going_on;
}

LineEditor::Step LineEditor::end(std::uint16_t key, bool extended, const EditorSettings& settings) {
  ended_ = true;
  key_ = key;
  extended_ = extended;
  // The automatic advance: whatever ended the editing, a cursor left beyond the field moves on.
  if (p_ > field_.width && !field_.text_window && !settings.stay_in_field) {
    key_ = scan::kRight;
    extended_ = true;
  }
  return Step::ended;
}

}  // namespace ui
