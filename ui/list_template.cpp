/*
 * Both functions load a template line into a table; LINE_FORM then sets the colours and the kind
 * even when loading reported something, and returns the loading result.
 */
#include "ui/list_template.h"

#include "ui/form.h"

namespace ui {

bool LIST_TBL(db::TBL& t, std::string_view line) { return db::load_list_template(t, line); }

bool LINE_FORM(db::TBL& t, std::string_view line, std::uint8_t active_colour, std::uint8_t field_colour,
               std::uint8_t frame_colour) {
  const bool ok = db::load_list_template(t, line);
  SET_TBL_COLOURS(t, frame_colour, field_colour, active_colour);
  t.kind = db::kForm;
  return ok;
}

}  // namespace ui
