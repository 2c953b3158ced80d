// The dialogue of the question bank's forms (the trial run, a new topic, the printed
// materials): the bottom rows cleared, the key bar "Enter - подтверждение; Esc - отказ", the
// form edited until Enter or Esc; F1, where the form has a help topic, shows it and edits again.
#pragma once

#include <cstdint>
#include <string_view>

#include "db/table.h"

namespace app {

// True when the user confirmed the form with Enter. An empty help topic leaves F1 out.
bool confirm_form(db::TBL& form, std::uint8_t row, std::uint8_t column, std::string_view help_topic);

}  // namespace app
