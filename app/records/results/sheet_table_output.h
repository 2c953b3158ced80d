// Writing the examination sheet of a subject as a table for a spreadsheet (the students
// list's Alt-F6): a CSV file that Excel and LibreOffice open as they are (sheet_table.h).
#pragma once

namespace app {

// The table of the subject selected as the student filter, over the students of PERS's
// current view in its sort order. Without a subject: the warning "Выберите (F4) предмет, по
// которому выводить ведомость". Otherwise the form "ed-csvvd" (SERV's VCF, VSD1, VSD2; the
// file name "ведомость.csv" offered while none was given) until Enter with a file name (an
// empty one: the warning "Введите имя файла"; F1: help "ведомость в таблицу"; Esc leaves);
// without date bounds the question "Выводить неаттестованных"; then the file is written whole
// (ui/csv_output.h): a refusal given up returns to the form. PERS's current record is kept.
void WRITE_SHEET_TABLE();

}  // namespace app
