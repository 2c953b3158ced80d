// Tables written as CSV files that a spreadsheet in a Russian locale (LibreOffice Calc,
// Excel) opens as they are, every value in its cell and numbers as numbers:
// - UTF-8 with a byte-order mark (the mark tells both programs the encoding);
// - ";" between the fields, the list separator of the Russian locale; CR LF after each row;
// - RFC 4180 quoting: a field holding ";", ",", a double quote, CR or LF is put in double
//   quotes and its double quotes are doubled. The comma is quoted too, decimal commas
//   included: LibreOffice's import dialog separates at commas as well by default, and a
//   quoted number is still read as a number;
// - numbers with the decimal comma, as the Russian locale reads them; dates as yyyy-mm-dd
//   (ISO 8601), the one form that both read as a date with their default settings: Calc's
//   import dialog takes "dd.mm.yyyy" for text unless "detect special numbers" is ticked.
// Text is CP866 inside the program and converted to UTF-8 here. A text that a spreadsheet
// would take for a formula (starting with "=", "@", or "+" / "-" and more) gets a leading
// apostrophe, so that a name written by anyone is never run as a formula; a lone "+" or "-"
// (the grade texts) is left as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace support {

// One cell: its kind decides how it is written.
class CsvCell {
 public:
  enum class Kind { empty, text, integer, decimal, date };

  CsvCell() = default;
  static CsvCell text(std::string_view cp866);
  static CsvCell integer(std::int64_t value);
  // The value rounded to `places` digits after the decimal comma (0..9); not a finite
  // number: an empty cell.
  static CsvCell decimal(double value, int places);
  // A packed date (support/dates.h); 0, no date, is an empty cell.
  static CsvCell date(std::uint16_t packed);

  Kind kind() const { return kind_; }
  // The field as it stands in the file (UTF-8, quoted where needed), without a separator.
  std::string field() const;

 private:
  Kind kind_ = Kind::empty;
  std::string text_;  // CP866 text
  std::int64_t integer_ = 0;
  double decimal_ = 0;
  int places_ = 0;
  std::uint16_t date_ = 0;
};

using CsvRow = std::vector<CsvCell>;

// The whole file: the byte-order mark, then each row's fields joined by ";" and ended by CR LF.
// Rows need not be of one length.
std::string csv_text(const std::vector<CsvRow>& rows);

// Writes the rows as the file `name` (CP866), replacing what is there in one step: the table
// goes into a new file beside it, on the disk before it takes the name, so that a failure, a
// kill or a power cut leaves the old file or the new one whole, never a part under the name.
// A name that reaches a device, FIFO or socket is refused (dos::kNotPlainFile): a table is a
// file to open later, not a stream; a symbolic link under the name is replaced by the file,
// not followed. 0 or the DOS code; ERROR_TEXT gives the Russian reason.
int write_csv_file(std::string_view name, const std::vector<CsvRow>& rows);

}  // namespace support
