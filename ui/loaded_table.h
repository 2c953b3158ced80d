// A screen's form or list template, held for the time the screen uses it: the one way a
// screen keeps a table. Its memory areas go with it on every way out (db/table.h says why no
// free is owed); release() gives them back sooner. A load replaces what it held.
#pragma once

#include <cstdint>
#include <string_view>

#include "db/table.h"

namespace ui {

class LoadedTable {
 public:
  LoadedTable() = default;
  LoadedTable(const LoadedTable&) = delete;
  LoadedTable& operator=(const LoadedTable&) = delete;

  // LOAD_TBL of the program directory's form. False when anything was reported.
  bool load_form(std::string_view name);
  // LIST_TBL of a one-line template. False when anything was reported.
  bool load_list(std::string_view line);
  // LINE_FORM of a one-line template with its colours. False when anything was reported.
  bool load_line_form(std::string_view line, std::uint8_t active_colour, std::uint8_t field_colour,
                      std::uint8_t frame_colour);
  // FREE_TBL: the table is empty again.
  void release();

  db::TBL& table() { return table_; }
  const db::TBL& table() const { return table_; }

 private:
  db::TBL table_;
};

}  // namespace ui
