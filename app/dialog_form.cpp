/*
 * Loads a dialogue's form, edits it in a loop and frees it on destruction.
 */
#include "app/dialog_form.h"

#include "help/help.h"
#include "platform/keys.h"
#include "ui/form.h"
#include "ui/form_editor.h"

namespace app {

DialogForm::DialogForm(std::string_view name) : loaded_(ui::LOAD_TBL(table_, name)) {}

DialogForm::~DialogForm() {
  if (loaded_) ui::FREE_TBL(table_);
}

std::uint16_t DialogForm::edit(std::uint8_t row, std::uint8_t column, std::string_view help_topic) {
  const ui::KeySet exits{platform::ascii::kEnter, platform::ascii::kEsc, platform::scan::kF1};
  for (;;) {
    std::uint16_t key = 0;
    bool changed = false;
    ui::EDIT_TBL(table_, exits, row, column, key, changed);
    if (key != platform::scan::kF1) return key;
    // F1 ends EDIT_TBL only to bring control here; after the help, editing starts again at the
    // same place.
    help::HELP(help_topic);
  }
}

}  // namespace app
