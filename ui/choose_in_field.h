// CHOOSE_IN_FIELD: the record of a master file chosen in place, in a form's "@" field. The
// field shows a variable of the master (a code table); the user steps through the master's
// list or types the beginning of the variable's text, and the master's current record
// follows. Storing the chosen record into the form's codifier variable is the caller's
// business (SET_CC).
#pragma once

#include <cstdint>

#include "db/table.h"
#include "ui/key_set.h"

namespace ui {

// Chooses in field `field` of the table, standing at (column, row), shown in colour:
//   "+"  the next record of the master's list (after the last: the first); "-" the previous
//        one, down to none; Del none; Ctrl-U the record current at entry
//   a character of the variable's type: upper-cased and added to the typed prefix; the
//        first record whose text begins with it (SFIND_IP over the whole list) becomes
//        current, or the character is refused with BEEP_ERROR; Backspace drops the prefix's
//        last character and finds the shorter prefix again
//   Tab, Right, Ctrl-Right leave with Right (77); Shift-Tab, Left, Ctrl-Left with Left (75);
//   a control character or extended key of exit_keys leaves with it.
// "None" clears the master's buffer, its current position 0. Each change shows the new record
// in the field (lower-cased, the typed prefix over its first characters in upper case) and
// repaints the form's other fields of the master. The cells under the field are put back on
// leaving. True when the master's current position differs from the one at entry.
bool CHOOSE_IN_FIELD(const db::TBL& t, const KeySet& exit_keys, std::uint8_t column, std::uint8_t row,
                     std::uint16_t field, std::uint8_t colour, std::uint16_t& key);

}  // namespace ui
