// The rules of the one-line editor under every value the user types, as a model: the state
// of one editing and one step per key, with no screen. EDIT_LINE draws it and feeds it the
// keys it reads; the text window feeds it the keys of its current line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "ui/key_set.h"

namespace ui {

// Ordinary keys of the editors beyond platform::ascii.
inline constexpr std::uint8_t kCtrlU = 21, kCtrlY = 25;

// The toolkit settings the editors read; Ins and Alt-F toggle the first two.
struct EditorSettings {
  bool insert_mode = true;     // INSERT_MODE: typed characters are inserted, else they overwrite
  bool stay_in_field = false;  // STAY_IN_FIELD: typing past the end does not leave the field
  bool clear_on_type = false;  // CLEAR_ON_TYPE: a character as the first key replaces the value
};

// What one editing works on.
struct LineField {
  int width = 1;             // columns, 1..kMaxLineWidth (cut into that range)
  std::uint8_t type = 2;     // variable type: its characters are accepted (ui/char_sets.h)
  bool upcase = false;       // typed letters are upper-cased
  bool text_window = false;  // the line of a text window: other rules at the line's ends
};

inline constexpr int kMaxLineWidth = 79;

class LineEditor {
 public:
  enum class Step {
    going_on,  // the key was taken (or ignored)
    click,     // the key was refused: the caller sounds CLICK
    ended,     // the editing ended: key() and extended() tell with what
  };

  // text is cut or padded to the width; position (the cursor, from 1) is kept within
  // 1..width + 1. A control character or extended key whose code is in exit_keys ends the
  // editing with that key.
  LineEditor(std::string_view text, int position, const LineField& field, const KeySet& exit_keys);

  // One key read by GET_KEY (key 0, the test's time running out, ends the editing only when
  // 0 is in the exit keys; otherwise it is ignored). Not to be called once ended.
  Step apply(platform::Key key, EditorSettings& settings);

  // The working text, always `width` characters.
  const std::string& text() const { return text_; }
  int position() const { return p_; }
  int width() const { return field_.width; }
  // True when the text was changed (Ctrl-U undoes that).
  bool changed() const { return changed_; }
  bool ended() const { return ended_; }
  // The key that ended the editing: a character code, a scan code (extended), 77 extended for
  // the automatic advance (the cursor left beyond the width outside a text window with
  // STAY_IN_FIELD off), or in a text window a character code + 256 for a character typed
  // past the end of the line. Tab ends with 77 as an ordinary key.
  std::uint16_t key() const { return key_; }
  bool extended() const { return extended_; }

 private:
  Step extended_key(std::uint8_t code, EditorSettings& settings);
  Step typed(std::uint8_t ch, bool first_key, EditorSettings& settings);
  Step end(std::uint16_t key, bool extended, const EditorSettings& settings);
  void start();
  void remove_at(int p);
  int text_end() const;  // length without trailing spaces

  std::string given_;
  int given_position_;
  LineField field_;
  KeySet exit_keys_;
  std::string text_;
  int p_ = 1;
  bool changed_ = false;
  bool first_key_ = true;
  bool ended_ = false;
  std::uint16_t key_ = 0;
  bool extended_ = false;
};

}  // namespace ui
