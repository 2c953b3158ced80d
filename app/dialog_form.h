// The form of a dialogue (a report's options, a trial run's set-up): loaded from the program
// directory for the time of the dialogue and freed on every way out, and edited until Enter
// or Esc with the dialogue's help on F1.
#pragma once

#include <cstdint>
#include <string_view>

#include "db/table.h"

namespace app {

class DialogForm {
 public:
  // LOAD_TBL of the form; loaded() is false when that reported an error.
  explicit DialogForm(std::string_view name);
  ~DialogForm();
  DialogForm(const DialogForm&) = delete;
  DialogForm& operator=(const DialogForm&) = delete;

  bool loaded() const { return loaded_; }
  db::TBL& table() { return table_; }

  // EDIT_TBL at the place with the exit keys Enter, Esc and F1; F1 shows the help topic and
  // the form is edited again. The key that ended it: Enter, or Esc.
  std::uint16_t edit(std::uint8_t row, std::uint8_t column, std::string_view help_topic);

 private:
  db::TBL table_;
  bool loaded_ = false;
};

}  // namespace app
