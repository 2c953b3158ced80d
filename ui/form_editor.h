// EDIT_TBL, the form editor: the record in database buffers edited through a form (a TBL)
// whose fields are bound to their variables. The user moves between fields by the screen's
// geometry (ui/form_moves.h) and edits each with the editor its kind calls for:
//   a value (I R S D B C)  INPVAL; a changed value is stored into the variable (PUT_VAR)
//   a text window          TEXT_WINDOW over the record's text (Tab and Shift-Tab leave it)
//   an "@" field           CHOOSE_IN_FIELD (the master's current record changes)
//   unbound template text  (a button such as "[ OK ]") stood on; Enter there ends the form
// The same routine edits one row of a list in place (a list-type table): Up and Down then
// end the row's editing at once, without a frame, so that the list moves to another row.
#pragma once

#include <cstdint>

#include "db/table.h"
#include "ui/key_set.h"

namespace ui {

// Edits the form until a key of exit_keys or Esc ends it (a control character or extended
// key, by its code), or Enter on a button (key 13).
//   row, column: not 0, the form's origin (for a list-type table the row's first cell,
//     relative to the current text window: ui/form.h, set_origin); 0 keeps it.
//   key: what ended the editing. changed: whether any variable or text was changed, or an
//     "@" field chose another record.
// The form is drawn active (double frame, the key bar from KEY_BAR_TEXT unless list-type)
// and when it ends redrawn inactive (single frame); the field it stood on is kept in the
// table (`current`), where the next call starts. Enter moves to the next field, Home and
// End to the first and last, Up and Down by the geometry, Left and Right (also typing past
// a value's end) to the previous and next. A form without editable fields shows its title in
// the active colour and waits for a key of the set (READ_COMMAND_KEY), the frame left active.
void EDIT_TBL(db::TBL& t, const KeySet& exit_keys, std::uint8_t row, std::uint8_t column, std::uint16_t& key,
              bool& changed);

}  // namespace ui
