// One-line templates made into tables: the rows of a list (LIST_TBL) and one-line forms
// (LINE_FORM), parsed and bound as db/table.h describes.
#pragma once

#include <cstdint>
#include <string_view>

#include "db/table.h"

namespace ui {

// A list-type table of the template. False when anything was reported.
bool LIST_TBL(db::TBL& t, std::string_view line);

// The template as a one-line form (not list-type) with its colours: the frame colour is also
// the title colour.
bool LINE_FORM(db::TBL& t, std::string_view line, std::uint8_t active_colour, std::uint8_t field_colour,
               std::uint8_t frame_colour);

}  // namespace ui
