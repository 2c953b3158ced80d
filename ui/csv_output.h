// Tables written as CSV files for a spreadsheet (support/csv_table.h), with the questions to
// the user that a report's file output asks.
#pragma once

#include <string_view>
#include <vector>

#include "support/csv_table.h"

namespace ui {

// Writes the rows as the file `name` (CP866), replacing it whole. When the system refuses:
// the error beep and "/Не записать файл/" + the name in quotes + "/" + the system's reason,
// "Продолжить" tries again; nothing is left under the name but the old file. When written: the
// box "/Данные выведены в файл /" + name until a key (as a report printed to a file). False
// when the user gave up.
bool WRITE_CSV(std::string_view name, const std::vector<support::CsvRow>& rows);

}  // namespace ui
