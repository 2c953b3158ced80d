// How an edited text becomes the stored bytes of a variable: the rules of the value
// editors, kept apart from the screen so that nothing the user types reaches a variable
// unless it parses and fits.
//   I, C, B  trimmed; a whole number ("-" only before the digits) within the type: I
//            -32768..32767, C 0..65535, B 0..255; 2 bytes (B: 1), little-endian.
//   R        trimmed; [-]digits[.digits] (at least one digit); with d > 0 decimals the
//            integer part must fit the display width w: below 10^(w-d-1), a negative value
//            above -10^(w-d-2) (one column for the sign), after rounding when it is
//            rounded; and the 6-byte real must hold it.
//   S        the text as it is (padded to the width by the editor), cut to the capacity.
//   D        trimmed, read by PARSE_DATE; refused when it is no date.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "db/dbfile.h"

namespace ui {

// The two editors' differences.
enum class ValueRule {
  form,     // INPVAL: an empty number is 0; a real is rounded to the decimals
  literal,  // INPLITVAL: an empty number is refused; a real is kept as typed; B is not stored
};

struct ConvertedValue {
  enum class Kind {
    stored,        // `bytes` holds the variable's width bytes
    refused,       // not a value of the type, or it does not fit
    not_editable,  // a type the editor does not store
  } kind = Kind::refused;
  std::vector<std::uint8_t> bytes;
};

// The text as a value of the variable (type, width, display length from its PARLIT entry);
// decimals: those of the form field (INPVAL) or the variable's own (INPLITVAL).
ConvertedValue value_from_text(std::string_view text, const db::Parlit& var, int decimals, ValueRule rule);

}  // namespace ui
