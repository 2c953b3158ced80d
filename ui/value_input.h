// Value input: INPVAL edits the variable of a form field by its type, INPLITVAL a variable
// addressed by number at the cursor. A text that does not parse or fit (ui/value_text.h)
// never reaches the variable: it beeps (BEEP_ERROR) and the field is edited again from the
// stored value. An editing that ends with key 0 (the test's time is over) is not edited
// again: a refused value is then dropped and the editor returns with key 0.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "db/dbfile.h"
#include "db/table.h"
#include "ui/key_set.h"

namespace ui {

// What INPVAL takes of a form field: the variable it is bound to and how the form edits it.
struct ValueField {
  db::DBFILE* file = nullptr;
  int variable = 0;         // number in the file, 1..NLIT
  int decimals = 0;         // the field's decimals (reals)
  bool upcase = false;      // the field is in the form's upper-case set
  std::uint8_t colour = 0;  // the form's active colour
  int number = 0;           // the field's number in its form, for the error message
  // A value that parses and fits is taken only when this accepts it (empty: always); a
  // refused one has been explained by the check, and the field is edited again.
  std::function<bool(std::span<const std::uint8_t>)> accept;
};

// Edits the field's variable at (x, y) in its display width with EDIT_LINE, starting from
// VAR_TEXT at position 1. True when a new value was made: dest then holds the variable's
// width bytes, which the caller stores (PUT_VAR). An unchanged text gives false. The cells
// under the field are saved and put back (the form repaints the field). A bad variable
// number, or a changed text of a type it does not convert (T, H, U), is the fatal
// " ERROR IN INPVAL:" + the field number (false in a returning error mode).
bool INPVAL(const ValueField& field, const KeySet& exit_keys, std::uint8_t x, std::uint8_t y,
            std::vector<std::uint8_t>& dest, std::uint16_t& key, bool& extended);

// INPVAL over field `field` of a form: its bound variable and decimals, upper-cased when the
// field is in the form's upper-case set, in the form's active colour, its values accepted by
// the table's accept_value. An unbound field is the fatal " ERROR IN INPVAL:" + the field
// number.
bool INPVAL(const db::TBL& t, const KeySet& exit_keys, std::uint8_t x, std::uint8_t y, int field,
            std::vector<std::uint8_t>& dest, std::uint16_t& key, bool& extended);

// Edits variable `variable` of the file's buffer at the cursor in its display width and
// colour, and stores the value (PUT_VAR) even when nothing was changed. Unlike INPVAL an
// empty number is refused and a real is kept as typed; for B, T, H and U nothing is stored.
// A variable number outside 1..NLIT is the fatal "INPLITVAL: ILLEGAL ILIT".
void INPLITVAL(db::DBFILE& file, int variable, std::uint8_t colour, const KeySet& exit_keys,
               std::uint16_t& key);

}  // namespace ui
