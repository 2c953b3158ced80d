/*
 * Small operations on a loaded form: finding its file, placing it, setting colours and clearing
 * its variables. Apart from CLEAR_TBL_VARS, which writes to the files' record buffers, they work
 * on the TBL itself; after a colour change the form must be drawn again to show it.
 */
#include "ui/form.h"

#include <array>

#include "db/registry.h"
#include "db/variables.h"
#include "platform/platform.h"
#include "support/file_helpers.h"
#include "ui/form_draw.h"

namespace ui {

bool LOAD_TBL(db::TBL& t, std::string_view name, db::TableLimits limits) {
  // Name and extension are appended directly, so the directory has to end in its own separator.
  std::string path = support::PROGRAM_DIR();
  path.append(name).append(".TBL");
  return db::load_form(t, path, name, limits);
}

void set_origin(db::TBL& t, std::uint8_t row, std::uint8_t column) {
  // A list row stands in the list's window; its origin lies one row and one column before
  // its first cell.
  int top = 0, left = 0;
  if (t.kind == db::kListType) {
    const platform::TextScreen& s = platform::current().screen;
    // For a window whose top is 5, row 3 is screen row 7 and the origin must be 6: 3 + (5 - 2).
    top = s.window_top() - 2;
    left = s.window_left() - 2;
  }
  // The test is on the argument, before the offset is added, so 0 keeps the old origin in a list
  // as well.
  if (row != 0) t.row = static_cast<std::uint8_t>(row + top);
  if (column != 0) t.column = static_cast<std::uint8_t>(column + left);
}

void SHOW_TBL_AT(db::TBL& t, std::uint8_t row, std::uint8_t column) {
  set_origin(t, row, column);
  draw_form(t, FormFrame::single);
}

void SET_TBL_COLOURS(db::TBL& t, std::uint8_t frame_colour, std::uint8_t field_colour,
                     std::uint8_t active_colour) {
  // Colour slots are numbered from 1, the array from 0.
  t.colours[db::kColourText - 1] = frame_colour;
  t.colours[db::kColourTitle - 1] = frame_colour;
  t.colours[db::kColourInput - 1] = field_colour;
  t.colours[db::kColourActive - 1] = active_colour;
}

void MARK_TBL_FIELDS(db::TBL& t, const std::bitset<256>& fields, std::uint8_t colour) {
  t.marked = fields;
  t.colours[db::kColourMarked - 1] = colour;
}

void CLEAR_TBL_VARS(const db::TBL& t) {
  // PUT_VAR gets a bare pointer without a length, so this block must be at least as long as any
  // variable it clears.
  static constexpr std::array<std::uint8_t, 256> kZero{};
  for (int i = 1; i <= t.fields; ++i) {
    const db::TableField& f = t.field(i);
    db::DBFILE* file = db::registry().file(f.slot);
    // Fields without an open file or a valid variable are skipped; a variable shown twice is
    // simply cleared twice.
    if (file && f.variable >= 1 && f.variable <= file->NLIT) db::PUT_VAR(*file, f.variable, kZero.data());
  }
}

void FREE_TBL(db::TBL& t) { db::free_table(t); }

}  // namespace ui
