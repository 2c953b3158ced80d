#include "ui/form_editor.h"

#include <string>
#include <vector>

#include "db/registry.h"
#include "db/variables.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "ui/choose_in_field.h"
#include "ui/cursor.h"
#include "ui/editor_screen.h"
#include "ui/form.h"
#include "ui/form_draw.h"
#include "ui/form_moves.h"
#include "ui/keyboard.h"
#include "ui/menu_layout.h"
#include "ui/screen_state.h"
#include "ui/text_window.h"
#include "ui/toolkit.h"
#include "ui/value_input.h"

namespace ui {
namespace {

namespace scan = platform::scan;
namespace ascii = platform::ascii;

class FormEditor {
 public:
  // Both sets grow from copies, because add changes its set in place and the caller's set must
  // stay as it is. Esc is not put into move_keys_, so choose adds it to its own copy.
  FormEditor(db::TBL& t, const KeySet& exit_keys)
      : t_(t),
        exit_keys_(exit_keys),
        keys_(KeySet(exit_keys).add(ascii::kEsc)),
        move_keys_(KeySet(exit_keys).add(scan::kHome).add(scan::kUp).add(scan::kEnd).add(scan::kDown)) {}

  std::uint16_t run(bool& changed) {
    changed = false;
    draw_form(t_, FormFrame::double_line);
    if (t_.kind != db::kListType) menu_key_bar(t_.colour(db::kColourText), exit_keys_);
    // Has to come before start_field, which would give field 0 if nothing could be visited. This
    // way out also leaves t_.current alone.
    if (first_visitable_field(t_) == 0) return wait_without_fields();

    std::uint16_t field = start_field();
    std::uint16_t key = 0;
    for (;;) {
      bool ends = false;
      key = edit(field, ends);
      // Enter on a button leaves before the repaint below, so the chosen button keeps its active
      // colour.
      if (ends) break;
      PAINT_FIELD(t_, field, field_colour(t_, field));
      // A key may exceed one byte: LineEditor reports a character typed past a text line's end as
      // its code plus 256. Without the range test, ';' (59) sent as 315 would be narrowed to 59,
      // the scan code of F1.
      if (key <= 0xFF && keys_.contains(static_cast<std::uint8_t>(key))) break;
      // A list row: the list moves to another row; it draws no frame.
      if (t_.kind == db::kListType && (key == scan::kUp || key == scan::kDown)) break;
      move(field, key);
    }
    draw_form_frame(t_, FormFrame::single);
    t_.current = field;
    changed = changed_;
    return key;
  }

 private:
  // The remembered field is used only if it lies in 1..fields and can be edited; a current of 0,
  // for example, falls back to the first visitable field.
  std::uint16_t start_field() const {
    const int f = t_.current;
    return static_cast<std::uint16_t>(
        f >= 1 && f <= t_.fields && !t_.field(f).display_only ? f : first_visitable_field(t_));
  }

  int x_of(int field) const { return t_.column + t_.field(field).column; }
  int y_of(int field) const { return t_.row + t_.field(field).line; }
  std::uint8_t active() const { return t_.colour(db::kColourActive); }

  // Edits one field by its kind; the key that left it. `ends`: the form ends at once.
  std::uint16_t edit(std::uint16_t field, bool& ends) {
    switch (t_.field(field).kind) {
      case db::kFieldFromVariable: return stand_on_button(field, ends);
      case db::kFieldOwnLength: return choose(field);
      case db::kFieldText: return db::field_text(t_, field) ? edit_text(field) : stand_on_button(field, ends);
      default: return edit_value(field);
    }
  }

  // A piece of template text: shown active until a key moves off it. Tab and Shift-Tab move
  // as in the other editors of the form, and Esc ends the form here too.
  std::uint16_t stand_on_button(std::uint16_t field, bool& ends) {
    // Exit keys are tested before the button's own keys, so an Enter or Tab in the caller's set is
    // returned as itself, with `ends` still false. Other ordinary characters are swallowed and the
    // wait goes on.
    HIDE_CURSOR();
    PAINT_FIELD(t_, field, active());
    for (;;) {
      const platform::Key k = read_editor_key();
      if (keys_.ends_with(k)) return k.code;
      if (!k.extended) {
        if (k.code == ascii::kEnter) {
          ends = true;
          return k.code;
        }
        if (k.code == ascii::kTab) return scan::kRight;
        continue;
      }
      switch (k.code) {
        case scan::kShiftTab: return scan::kLeft;
        case scan::kHome:
        case scan::kUp:
        case scan::kEnd:
        case scan::kDown:
        case scan::kLeft:
        case scan::kRight: return k.code;
        default: break;
      }
    }
  }

  std::uint16_t choose(std::uint16_t field) {
    std::uint16_t key = 0;
    // The copy keeps move_keys_ unchanged for edit_value, which uses the same set.
    const KeySet keys = KeySet(move_keys_).add(ascii::kEnter).add(ascii::kEsc);
    if (CHOOSE_IN_FIELD(t_, keys, static_cast<std::uint8_t>(x_of(field)),
                        static_cast<std::uint8_t>(y_of(field)), field, active(), key))
      changed_ = true;
    return key;
  }

  std::uint16_t edit_text(std::uint16_t field) {
    const db::TableField& f = t_.field(field);
    const db::TextHolder& holder = *db::field_text(t_, field);
    const db::DBFILE& file = *db::registry().file(f.slot);
    std::vector<std::string> lines = holder.lines;
    TextWindowPlace place{.current = static_cast<std::int16_t>(holder.edit_line)};
    std::uint16_t key = 0;
    const bool text_changed = TEXT_WINDOW(lines, keys_,
                                          {.mode = kTextWindowEdit,
                                           .y = static_cast<std::uint8_t>(y_of(field)),
                                           .x = static_cast<std::uint8_t>(x_of(field)),
                                           .height = f.width,
                                           .width = file.var(f.variable).length,
                                           .edit_colour = active(),
                                           .window_colour = active(),
                                           .max_lines = f.decimals,
                                           .upcase = db::in_field_set(t_.upper_case, field)},
                                          place, key);
    db::put_field_text(t_, field, text_changed ? &lines : nullptr, place.current, place.column);
    if (text_changed) changed_ = true;
    return key;
  }

  // The variable is written only when INPVAL reports a new value; otherwise the buffer stays
  // untouched and only the key is passed on.
  std::uint16_t edit_value(std::uint16_t field) {
    std::vector<std::uint8_t> value;
    std::uint16_t key = 0;
    bool extended = false;
    if (INPVAL(t_, move_keys_, static_cast<std::uint8_t>(x_of(field)), static_cast<std::uint8_t>(y_of(field)),
               field, value, key, extended)) {
      const db::TableField& f = t_.field(field);
      db::PUT_VAR(*db::registry().file(f.slot), f.variable, value.data());
      changed_ = true;
    }
    return key;
  }

  // The key that left a field, taken as a move; any other key edits the same field again.
  void move(std::uint16_t& field, std::uint16_t key) const {
    switch (key) {
      // Enter shares the path of Right, so on the last field it wraps round to the first.
      case ascii::kEnter: FIND_NEXTPRED(t_, field, scan::kRight); break;
      case scan::kHome: field = static_cast<std::uint16_t>(first_visitable_field(t_)); break;
      case scan::kEnd: field = static_cast<std::uint16_t>(last_visitable_field(t_)); break;
      case scan::kUp:
      case scan::kDown: FIND_UPDOWN(t_, field, static_cast<std::uint8_t>(key)); break;
      case scan::kLeft:
      case scan::kRight: FIND_NEXTPRED(t_, field, static_cast<std::uint8_t>(key)); break;
      default: break;
    }
  }

  // READ_COMMAND_KEY drops printable characters, and the loop drops command keys outside keys_.
  // The cursor shape is set again because the cursor was hidden for the wait.
  std::uint16_t wait_without_fields() {
    HIDE_CURSOR();
    draw_form_title(t_, active());
    std::uint8_t key = 0;
    do key = READ_COMMAND_KEY();
    while (!keys_.contains(key));
    set_editor_cursor_shape();
    return key;
  }

  db::TBL& t_;
  // A reference, so the caller's set must outlive the editor; the two sets below are copies.
  const KeySet& exit_keys_;
  const KeySet keys_;       // what ends the form: the exit keys and Esc
  const KeySet move_keys_;  // what ends the editing of one field
  bool changed_ = false;
};

}  // namespace

void EDIT_TBL(db::TBL& t, const KeySet& exit_keys, std::uint8_t row, std::uint8_t column, std::uint16_t& key,
              bool& changed) {
  // The origin must be set while the caller's window is still current, because a list row's
  // position is relative to that window.
  set_origin(t, row, column);
  // Fields and editors are placed in screen coordinates; the caller's window (a list's) comes
  // back when the form ends.
  PUSH_WINDOW();
  FULL_WINDOW();
  FormEditor editor(t, exit_keys);
  key = editor.run(changed);
  POP_WINDOW();
}

}  // namespace ui
