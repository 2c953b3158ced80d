// A form's .TBL text judged before it is loaded: what a form file written as table.h says
// never holds, and what would draw an empty or cut form without a word.
#pragma once

#include <optional>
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

// The form file at `path` (through the file wrappers, so a form the program file carries is
// read as the program reads it) judged on its first 64 KB, far beyond any form's lines;
// nothing when it does not open.
std::optional<FormDamage> judge_form_file(std::string_view path);

// What the damage is, in a few Russian words (CP866): "пустой файл", "управляющий символ в
// строке 3" and so on; empty for none.
std::string form_damage_text(const FormDamage& damage);

}  // namespace db
