// Drawing a table: the frame with its title, the template text and every field in the colour
// of its slot. The form's frame has its top-left corner at the table's origin (row, column);
// template line i stands on row + i from column + 1, and a field at (column + its column,
// row + its line). A list-type table is drawn the same way without a frame (its origin lies
// one row and one column before its first cell).
//
// Nothing is written outside the screen, nor a field's text outside the template's
// rectangle: a frame that would reach past the screen is drawn closed at the screen's edge,
// and what lies beyond is not drawn.
#pragma once

#include <cstdint>

#include "db/table.h"

namespace ui {

enum class FormFrame : std::uint8_t { single = 1, double_line = 2 };

// The colour a field shows in while it is not being edited: slot 2 for an input field,
// slot 4 for a display-only one, slot 7 for a display-only one in the marked set.
std::uint8_t field_colour(const db::TBL& t, int field);

// Draws the table at its origin: the frame (single in slot 1, double in slot 6 or else 1,
// the title in slot 5), the inside cleared in slot 1 with the template lines, then the fields.
void draw_form(const db::TBL& t, FormFrame frame);

// Only the frame with its title, as draw_form draws it; nothing for a list-type table. False
// when there is no room for a frame on the screen.
bool draw_form_frame(const db::TBL& t, FormFrame frame);

// The title alone on the frame's top row, centred and shown as the frame shows it, in the
// colour. Nothing when the title is empty or wider than the frame.
void draw_form_title(const db::TBL& t, std::uint8_t colour);

// Shows the field's FIELD_TEXT at its place in the colour; a text field shows the first
// lines of its record's text (TEXT_WINDOW shown, not edited) when its window lies whole
// inside the form on the screen. The current colour is left as it was.
void PAINT_FIELD(const db::TBL& t, int field, std::uint8_t colour);

// Repaints, each in its own colour, every field bound to the same file as the given field.
void repaint_file_fields(const db::TBL& t, int field);

}  // namespace ui
