/*
 * Builds a list row by overwriting a copy of the template line with the field texts in field
 * order.
 */
#include "ui/list_row.h"

#include "support/numbers.h"
#include "support/strings.h"
#include "ui/boxes.h"
#include "ui/field_text.h"

namespace ui {

std::string MakeString(const db::DBFILE& file, const db::TBL& t, int number_width) {
  if (t.kind != db::kListType) {
    ERROR_BOX("MakeString: TBL is not list-type !");
    return {};
  }
  std::string line(t.lines >= 1 ? t.line(1) : std::string_view{});
  for (int i = 1; i <= t.fields; ++i) {
    const db::TableField& f = t.field(i);
    if (f.column < 1) continue;
    const std::size_t at = f.column - 1u;
    // The template text may end before the field does: column 5 with width 3 needs 7 characters,
    // so blanks fill the rest.
    if (line.size() < at + f.width) line.resize(at + f.width, ' ');
    line.replace(at, f.width, FIELD_TEXT(t, i));
  }
  // Inserted last, because field columns count from the template's start.
  if (number_width > 0) line.insert(0, support::FIT_LEFT(support::LONG_STR(file.NOWrecL), number_width));
  return line;
}

}  // namespace ui
