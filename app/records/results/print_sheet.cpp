#include "app/records/results/print_sheet.h"

#include <string>
#include <vector>

#include "app/colours.h"
#include "app/databases.h"
#include "app/forms.h"
#include "app/records/records_state.h"
#include "app/records/results/sheet_text.h"
#include "app/records/subjects/subject_load.h"
#include "app/session.h"
#include "app/testing/form_dialogue.h"
#include "db/current_record.h"
#include "db/records.h"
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

// The subject with this code made current; its fields for the head.
SheetSubject subject_head(int code) {
  Databases& d = databases();
  load_subject_by_code(static_cast<std::uint32_t>(code));
  const KatVars& k = d.kat_vars;
  return {k.KN.get(d.KAT), k.KKURS.get(d.KAT), k.KGR.get(d.KAT), k.KSPEC.get(d.KAT), k.KEXAM.get(d.KAT)};
}

// The students of PERS's view in its order, with their positions.
std::vector<SheetStudent> view_students() {
  Databases& d = databases();
  db::DBFILE& pers = d.PERS;
  const PersVars& v = d.pers_vars;
  const db::CurrentRecordScope keep(pers);
  std::vector<SheetStudent> students;
  const int count = pers.filtered_count();
  students.reserve(static_cast<std::size_t>(count));
  for (int j = 1; j <= count; ++j) {
    if (!db::GET_RECORD(pers, j)) break;
    SheetStudent s;
    s.position = j;
    s.surname = v.P3.get(pers);
    s.first_name = v.P4.get(pers);
    s.patronymic = v.P5.get(pers);
    s.exam = v.B.get(pers);
    s.credit = v.D.get(pers);
    s.final_grade = v.F.get(pers);
    s.final_percent = static_cast<std::uint8_t>(v.PI.get(pers));
    s.final_date = v.PDT.get(pers);
    students.push_back(std::move(s));
  }
  return students;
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

  SheetOptions options;
  options.date_from = d.serv_vars.VSD1.get(d.SERV);
  options.date_to = d.serv_vars.VSD2.get(d.SERV);
  if (options.date_from == 0 && options.date_to == 0) {
    options.print_ungraded = ui::ASK_YES_NO("Печатать неаттестованных"_cp, true);
    options.today_in_words = support::TODAY_TEXT();
  }

  ui::PUSH_SCREEN();
  ui::MESSAGE_BOX(0, 0, session().colours.entry(kTitleColour), "",
                  "Идет печать ведомости./Для остановки печати нажмите/Esc"_cp);
  const SheetSubject subject = subject_head(subject_code);
  const bool done =
      print_lines(sheet_lines(d.serv_vars.VNAZV.get(d.SERV), subject, view_students(), d.grades, options));
  ui::POP_SCREEN();
  if (done)
    ui::END_PRINT();
  else
    ui::ABORT_PRINT();
}

}  // namespace app
