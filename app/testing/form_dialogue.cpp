/*
 * Clears the key bar's place, sets its text and hands the form to the form editor until one of the
 * exit keys ends it. Help is the one exit that returns to editing.
 */
#include "app/testing/form_dialogue.h"

#include <string>

#include "help/help.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "ui/draw.h"
#include "ui/form_editor.h"
#include "ui/toolkit.h"

namespace app {
namespace {

constexpr std::uint8_t kBarColour = 0x01;
constexpr std::uint8_t kBarRow = 24;

}  // namespace

bool confirm_form(db::TBL& form, std::uint8_t row, std::uint8_t column, std::string_view help_topic) {
  namespace ascii = platform::ascii;
  ui::CLEAR_FROM_ROW(kBarColour, kBarRow);
  ui::toolkit().KEY_BAR_TEXT = std::string("Enter - подтверждение; Esc - отказ"_cp);
  ui::KeySet exits{ascii::kEnter, ascii::kEsc};
  // F1 ends the editor only when there is a topic to show.
  if (!help_topic.empty()) exits.add(platform::scan::kF1);
  for (;;) {
    std::uint16_t key = 0;
    bool changed = false;
    ui::EDIT_TBL(form, exits, row, column, key, changed);
    if (key == platform::scan::kF1 && !help_topic.empty()) {
      help::HELP(help_topic);
      continue;
    }
    // Every key but Enter counts as a refusal. The caller is not told whether fields were changed.
    return key == ascii::kEnter;
  }
}

}  // namespace app
