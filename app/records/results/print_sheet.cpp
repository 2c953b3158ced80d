#include "app/records/results/print_sheet.h"

#include <string>
#include <vector>

#include "app/colours.h"
#include "app/databases.h"
#include "app/forms.h"
#include "app/records/records_state.h"
#include "app/records/results/sheet_data.h"
#include "app/records/results/sheet_text.h"
#include "app/session.h"
#include "app/testing/form_dialogue.h"
#include "platform/cp866.h"
#include "support/dates.h"
#include "support/print.h"
#include "support/strings.h"
#include "ui/boxes.h"
#include "ui/loaded_table.h"
#include "ui/print_output.h"
#include "ui/screen_state.h"

namespace app {
namespace {

constexpr std::uint8_t kFormRow = 5, kFormColumn = 5;
constexpr std::uint8_t kPrintTimeOut = 3;

// Edits the options until the output opens (true) or the user leaves (false).
bool open_output(ui::LoadedTable& form) {
  Databases& d = databases();
  for (;;) {
    if (!confirm_form(form.table(), kFormRow, kFormColumn, "ведомость"_cp)) return false;
    const std::string file = support::trimmed(d.serv_vars.VSF.get(d.SERV));
    d.serv_vars.VSF.put(d.SERV, file);
    support::PrintOutput& out = support::print_output();
    out.to_file = !file.empty();
    if (out.to_file) out.file_name = file;
    if (ui::OPEN_PRINT(kPrintTimeOut, "")) return true;
  }
}

bool print_lines(const std::vector<SheetLine>& lines) {
  for (const SheetLine& l : lines)
    if (!ui::PRINT_LINES(l.text, l.line_ends)) return false;
  return true;
}

}  // namespace

void PRINT_SHEET() {
  Databases& d = databases();
  const int subject_code = records_state().student_view.subject;
  if (subject_code == 0) {
    ui::WARNING_BOX("Выберите (F4) предмет, по которому печатать ведомость"_cp);
    return;
  }
  ui::LoadedTable form;
  if (!form.load_form(kSheetForm) || !open_output(form)) return;

  const SheetOptions options = sheet_options("Печатать неаттестованных"_cp);

  ui::PUSH_SCREEN();
  ui::MESSAGE_BOX(0, 0, session().colours.entry(kTitleColour), "",
                  "Идет печать ведомости./Для остановки печати нажмите/Esc"_cp);
  const SheetData data = read_sheet_data(subject_code);
  const bool done = print_lines(sheet_lines(data.institution, data.subject, data.students, d.grades, options));
  ui::POP_SCREEN();
  if (done)
    ui::END_PRINT();
  else
    ui::ABORT_PRINT();
}

}  // namespace app
