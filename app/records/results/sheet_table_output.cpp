#include "app/records/results/sheet_table_output.h"

#include <string>

#include "app/databases.h"
#include "app/forms.h"
#include "app/records/records_state.h"
#include "app/records/results/sheet_data.h"
#include "app/records/results/sheet_table.h"
#include "app/testing/form_dialogue.h"
#include "platform/cp866.h"
#include "support/strings.h"
#include "ui/boxes.h"
#include "ui/csv_output.h"
#include "ui/loaded_table.h"

namespace app {
namespace {

constexpr std::uint8_t kFormRow = 5, kFormColumn = 5;
constexpr std::string_view kOfferedName = "ведомость.csv"_cp;

// Edits the options until a file name is given (true) or the user leaves (false); the
// name is trimmed and kept.
bool choose_file(ui::LoadedTable& form, std::string& file) {
  Databases& d = databases();
  for (;;) {
    if (!confirm_form(form.table(), kFormRow, kFormColumn, "ведомость в таблицу"_cp)) return false;
    file = support::trimmed(d.serv_vars.VCF.get(d.SERV));
    d.serv_vars.VCF.put(d.SERV, file);
    if (!file.empty()) return true;
    ui::WARNING_BOX("Введите имя файла"_cp);
  }
}

}  // namespace

void WRITE_SHEET_TABLE() {
  Databases& d = databases();
  const int subject_code = records_state().student_view.subject;
  if (subject_code == 0) {
    ui::WARNING_BOX("Выберите (F4) предмет, по которому выводить ведомость"_cp);
    return;
  }
  ui::LoadedTable form;
  if (!form.load_form(kSheetTableForm)) return;
  if (support::trimmed(d.serv_vars.VCF.get(d.SERV)).empty()) d.serv_vars.VCF.put(d.SERV, kOfferedName);
  std::string file;
  for (;;) {
    if (!choose_file(form, file)) return;
    const SheetOptions options = sheet_options("Выводить неаттестованных"_cp);
    if (ui::WRITE_CSV(file, sheet_table(read_sheet_data(subject_code), options))) return;
  }
}

}  // namespace app
