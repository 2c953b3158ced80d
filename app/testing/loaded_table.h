// A screen's form or list template for the time the screen uses it, freed on every way out.
#pragma once

#include <string_view>

#include "db/table.h"
#include "ui/form.h"
#include "ui/list_template.h"

namespace app {

class LoadedTable {
 public:
  LoadedTable() = default;
  ~LoadedTable() { release(); }
  LoadedTable(const LoadedTable&) = delete;
  LoadedTable& operator=(const LoadedTable&) = delete;

  // LOAD_TBL of the program directory's form; false when it was reported.
  bool load_form(std::string_view name) { return loaded_ = ui::LOAD_TBL(table_, name); }
  // LIST_TBL of a one-line template; false when it was reported.
  bool load_list(std::string_view line) { return loaded_ = ui::LIST_TBL(table_, line); }
  void release() {
    if (loaded_) ui::FREE_TBL(table_);
    loaded_ = false;
  }

  db::TBL& table() { return table_; }
  bool loaded() const { return loaded_; }

 private:
  db::TBL table_;
  bool loaded_ = false;
};

}  // namespace app
