#include "app/testing/trial_form.h"

#include <string>

#include "app/forms.h"
#include "app/testing/form_dialogue.h"
#include "platform/cp866.h"
#include "ui/loaded_table.h"

namespace app {
namespace {

constexpr std::uint8_t kFormRow = 15, kFormColumn = 10;

}  // namespace

bool EDIT_TRIAL_FORM() {
  ui::LoadedTable form;
  if (!form.load_form(kTrialForm)) return false;
  return confirm_form(form.table(), kFormRow, kFormColumn, "пробный опрос"_cp);
}

}  // namespace app
