// FIELD_TEXT: what a table's field shows, exactly the field's width of CP866 text. It is the
// one display rule of form fields and list rows.
//   unbound field    the template text at the field's place
//   R                blank below half a unit of the field's last decimal (0.004 at 2 decimals),
//                    else the number with the field's decimals, right-aligned (0.006 → 0.01)
//   S                trimmed, then cut or padded on the right
//   D                the date text
//   I, B, C, H       the number right-aligned; 0 blank, unless the table's shows_zero says
//                    the field shows it
//   T, U             blank: a T variable holds a block number and U bytes of no defined form,
//                    and forms show a text block through a text window instead
// A number wider than the field is cut to the field's width.
#pragma once

#include <string>

#include "db/table.h"

namespace ui {

std::string FIELD_TEXT(const db::TBL& t, int field);

}  // namespace ui
