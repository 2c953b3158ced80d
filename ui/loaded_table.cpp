#include "ui/loaded_table.h"

#include "ui/form.h"
#include "ui/list_template.h"

namespace ui {

bool LoadedTable::load_form(std::string_view name) { return LOAD_TBL(table_, name); }

bool LoadedTable::load_list(std::string_view line) { return LIST_TBL(table_, line); }

bool LoadedTable::load_line_form(std::string_view line, std::uint8_t active_colour, std::uint8_t field_colour,
                                 std::uint8_t frame_colour) {
  return LINE_FORM(table_, line, active_colour, field_colour, frame_colour);
}

void LoadedTable::release() { FREE_TBL(table_); }

}  // namespace ui
