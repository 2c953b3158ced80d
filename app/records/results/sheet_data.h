// What the examination sheet is made of, read from the files: the subject of the student
// filter with its topics and credits, and the students of PERS's current view in its sort
// order with their results. The printed sheet (print_sheet.h) and the sheet's table for a
// spreadsheet (sheet_table_output.h) are both made from it.
#pragma once

#include <string>
#include <vector>

#include "app/records/results/sheet_text.h"

namespace app {

struct SheetData {
  std::string institution;  // SERV's VNAZV
  SheetSubject subject;
  std::vector<SheetStudent> students;
};

// The subject of this code made current (KAT and its topics in TMK) and the students of
// PERS's view, each with his results matched to the subject's topics by topic code. PERS's
// current record is kept.
SheetData read_sheet_data(int subject_code);

// The sheet's options from SERV (VSD1, VSD2) as its form left them; without date bounds the
// question (default Yes) whether the students without a final grade are on it.
SheetOptions sheet_options(std::string_view ungraded_question);

}  // namespace app
