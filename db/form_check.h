// A form's .TBL text judged before it is loaded: what a form file written as table.h says
// never holds, and what would draw an empty or cut form without a word.
#pragma once

#include <string>
#include <string_view>

namespace db {

enum class FormFault {
  none,
  empty,         // no template line at all (an empty file, or a title alone)
  control_byte,  // a control character other than a tab or a line end: not text
  cut,           // the end-of-file mark (Ctrl-Z) with more text after it: reading stops there
  long_line,     // a line over 79 characters: it would be cut
  no_field,      // not one field: nothing is shown or edited
};

struct FormDamage {
  FormFault fault = FormFault::none;
  int line = 0;  // the file's line (from 1) where it was found; 0 for the whole file
};

// The bytes of a .TBL judged, the first fault found. The template fields are found as the
// load finds them (table_parse.h).
FormDamage judge_form_text(std::string_view bytes);

// What the damage is, in a few Russian words (CP866): "пустой файл", "управляющий символ в
// строке 3" and so on; empty for none.
std::string form_damage_text(const FormDamage& damage);

}  // namespace db
