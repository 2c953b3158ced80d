// Helpers around forms: loading a form by name, showing it inactive, its colours and marked
// fields, clearing and releasing it. The table itself (syntax, binding) is db/table.h; its
// drawing ui/form_draw.h.
#pragma once

#include <bitset>
#include <cstdint>
#include <string_view>

#include "db/table.h"

namespace ui {

// Loads the form from the program directory's NAME.TBL and binds it to the open files.
// False when anything was reported (in the error modes that return).
bool LOAD_TBL(db::TBL& t, std::string_view name, db::TableLimits limits = {});

// A row and column that are not 0 become the table's origin; 0 keeps it. For a list-type
// table they are the row's first cell relative to the current text window (the list's),
// the origin one row and one column before it.
void set_origin(db::TBL& t, std::uint8_t row, std::uint8_t column);

// Draws the form inactive (single frame) at a place, as set_origin takes it.
void SHOW_TBL_AT(db::TBL& t, std::uint8_t row, std::uint8_t column);

// The frame and title colours become frame_colour, the input fields field_colour, the field
// being edited active_colour.
void SET_TBL_COLOURS(db::TBL& t, std::uint8_t frame_colour, std::uint8_t field_colour,
                     std::uint8_t active_colour);

// The display-only fields of the set show in the colour (slot 7).
void MARK_TBL_FIELDS(db::TBL& t, const std::bitset<256>& fields, std::uint8_t colour);

// Every variable the table shows is set to zero bytes in its file's record buffer.
void CLEAR_TBL_VARS(const db::TBL& t);

// Releases the table's field list and lines now (db::free_table).
void FREE_TBL(db::TBL& t);

}  // namespace ui
