// The examination sheet as a table for a spreadsheet: a pure function of the sheet's data
// (sheet_data.h) and options, written as a CSV file by WRITE_SHEET_TABLE. CP866 texts.
//
// Rows: the institution; "Предмет", the subject; "Курс", course, "Группа", group;
// "Специальность", specialty; "Зорнавитель", examiner; the sheet's date text; an empty row;
// the column heads; one row per student on the sheet (chosen by his final date as on the
// printed sheet). A student's row: his position in the view, surname, first name,
// patronymic; per topic of the subject his result in per cent and its date; per credit his
// score; the exam, credit and final per cent and grade; the final date. Numbers are numbers
// and dates are dates; a value the student has not got is an empty cell.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "app/records/results/sheet_data.h"
#include "app/records/results/sheet_text.h"
#include "support/csv_table.h"

namespace app {

// The per cent of a part shown beside its grade text: none without a result (no text and
// 0 %) and for "-" (no credits), else the per cent ("+" stands at 100 %).
std::optional<int> part_percent(std::string_view grade_text, std::uint8_t percent);

std::vector<support::CsvRow> sheet_table(const SheetData& data, const SheetOptions& options);

}  // namespace app
