#include "app/testing/trial_form.h"

#include <string>

#include "help/help.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "ui/draw.h"
#include "ui/form.h"
#include "ui/form_editor.h"
#include "ui/toolkit.h"

namespace app {
namespace {

constexpr std::string_view kTrialForm = "ed-tsto";
constexpr std::uint8_t kFormRow = 15, kFormColumn = 10;
constexpr std::uint8_t kBarColour = 0x01;

// The form for the time of the run's set-up, freed on every way out.
struct LoadedForm {
  db::TBL table;
  bool loaded = false;
  ~LoadedForm() {
    if (loaded) ui::FREE_TBL(table);
  }
};

}  // namespace

bool EDIT_TRIAL_FORM() {
  LoadedForm form;
  form.loaded = ui::LOAD_TBL(form.table, kTrialForm);
  if (!form.loaded) return false;
  ui::CLEAR_FROM_ROW(kBarColour, 24);
  ui::toolkit().KEY_BAR_TEXT = std::string("Enter - подтверждение; Esc - отказ"_cp);
  const ui::KeySet exits{platform::ascii::kEnter, platform::ascii::kEsc, platform::scan::kF1};
  for (;;) {
    std::uint16_t key = 0;
    bool changed = false;
    ui::EDIT_TBL(form.table, exits, kFormRow, kFormColumn, key, changed);
    if (key == platform::scan::kF1) {
      help::HELP("пробный опрос"_cp);
      continue;
    }
    return key == platform::ascii::kEnter;
  }
}

}  // namespace app
