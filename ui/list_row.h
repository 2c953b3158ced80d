// The display line of one record in a list: the template text with each field's FIELD_TEXT
// copied over it at the field's column, exactly the field's width; with a number width, the
// record's list position (NOWrecL) right-aligned in that many columns goes in front.
#pragma once

#include <string>

#include "db/dbfile.h"
#include "db/table.h"

namespace ui {

// The line of the record now in the file's buffer (and its masters' buffers). A table that
// is not list-type: "MakeString: TBL is not list-type !" (an empty line when that returns).
std::string MakeString(const db::DBFILE& file, const db::TBL& t, int number_width);

}  // namespace ui
