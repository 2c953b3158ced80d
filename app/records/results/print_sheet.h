// Printing the examination sheet of a subject (the students list's F6 "Ведомость"), on the
// printer or into a text file.
#pragma once

namespace app {

// The sheet of the subject selected as the student filter, over the students of PERS's
// current view in its sort order. Without a subject: the warning "Выберите (F4) предмет, по
// которому печатать ведомость". Otherwise the form "ed-prtvd" (SERV's VSF, VSD1,
// VSD2) until Enter opens the output (F1: help "ведомость"; Esc leaves); without date bounds
// the question "Печатать неаттестованных"; then the sheet (sheet_text.h) is printed under the
// box "Идет печать ведомости." and finished with END_PRINT, or with ABORT_PRINT when Esc or
// a failure stopped it. PERS's current record is kept.
void PRINT_SHEET();

}  // namespace app
