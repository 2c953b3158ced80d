// A CSV file opened by LibreOffice Calc (headless soffice), as a spreadsheet user would open
// it, and its cells read back: Calc converts it to a flat OpenDocument spreadsheet (.fods),
// whose cells carry their type (string, float, date), value and shown text.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace harness {

struct CalcCell {
  std::string type;   // office:value-type: "string", "float", "date"...; empty: an empty cell
  std::string value;  // office:value of a number, office:date-value (yyyy-mm-dd) of a date
  std::string text;   // the text shown in the cell (UTF-8), its paragraphs joined by "\n"
};
using CalcRows = std::vector<std::vector<CalcCell>>;

// The soffice program on PATH; empty when LibreOffice is not installed.
std::filesystem::path soffice_program();

// The cells of the first sheet, rows and cells as Calc placed them (trailing empty cells and
// rows left out). `filter_options` is Calc's CSV import string (separators, text delimiter,
// character set, first line, column types, language, ...); `locale` the user's locale
// (LC_ALL and LANG of soffice). Nothing when soffice failed; `error` then says what it printed.
std::optional<CalcRows> open_in_calc(const std::filesystem::path& csv, const std::string& filter_options,
                                     const std::string& locale, std::string& error);

// The cells of a flat OpenDocument spreadsheet's first table (the parser of open_in_calc).
CalcRows fods_cells(const std::string& fods);

}  // namespace harness
