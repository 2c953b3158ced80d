#include "support/csv_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/cp866.h"
#include "support/file_helpers.h"

namespace support {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kSeparator = ';';
constexpr std::string_view kRowEnd = "\r\n";
constexpr int kMaxPlaces = 9;

bool needs_quotes(std::string_view utf8) {
  return utf8.find_first_of(";,\"\r\n") != std::string_view::npos;
}

std::string quoted(std::string_view utf8) {
  if (!needs_quotes(utf8)) return std::string(utf8);
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

// A text a spreadsheet would evaluate as a formula.
bool reads_as_formula(std::string_view text) {
  if (text.empty()) return false;
  const char c = text.front();
  return c == '=' || c == '@' || ((c == '+' || c == '-') && text.size() > 1);
}

// CP866 text as UTF-8; control bytes other than the line ends (which the quotes keep within
// the cell) are blanks, as in every report.
std::string cell_text(std::string_view cp866) {
  std::string clean(cp866);
  for (char& c : clean) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && c != '\r' && c != '\n') || b == 0x7F) c = ' ';
  }
  if (reads_as_formula(clean)) clean.insert(clean.begin(), '\'');
  return platform::cp866_to_utf8(clean);
}

std::string decimal_text(double value, int places) {
  if (!std::isfinite(value)) return {};
  // Rounded first, so that a value that rounds to zero is not written as "-0,00".
  const double scale = std::pow(10.0, places);
  double rounded = std::round(value * scale) / scale;
  if (rounded == 0) rounded = 0;
  char buffer[400];  // the largest double written out whole, with its places
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, places);
  if (error != std::errc{}) return {};
  std::string text(buffer, end);
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

std::string two_digits(int n) { return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)}; }

std::string date_text(std::uint16_t packed) {
  const int year = 1900 + packed / 512;
  return std::to_string(year) + "-" + two_digits(packed / 32 % 16) + "-" + two_digits(packed % 32);
}

}  // namespace

CsvCell CsvCell::text(std::string_view cp866) {
  CsvCell c;
  c.kind_ = Kind::text;
  c.text_ = std::string(cp866);
  return c;
}

CsvCell CsvCell::integer(std::int64_t value) {
  CsvCell c;
  c.kind_ = Kind::integer;
  c.integer_ = value;
  return c;
}

CsvCell CsvCell::decimal(double value, int places) {
  CsvCell c;
  c.kind_ = Kind::decimal;
  c.decimal_ = value;
  c.places_ = std::clamp(places, 0, kMaxPlaces);
  return c;
}

CsvCell CsvCell::date(std::uint16_t packed) {
  CsvCell c;
  if (packed == 0) return c;
  c.kind_ = Kind::date;
  c.date_ = packed;
  return c;
}

std::string CsvCell::field() const {
  switch (kind_) {
    case Kind::text: return quoted(cell_text(text_));
    case Kind::integer: return std::to_string(integer_);
    case Kind::decimal: return quoted(decimal_text(decimal_, places_));
    case Kind::date: return date_text(date_);
    case Kind::empty: break;
  }
  return {};
}

std::string csv_text(const std::vector<CsvRow>& rows) {
  std::string out(kByteOrderMark);
  for (const CsvRow& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) out += kSeparator;
      out += row[i].field();
    }
    out += kRowEnd;
  }
  return out;
}

int write_csv_file(std::string_view name, const std::vector<CsvRow>& rows) {
  if (platform::special_file(name)) return platform::dos::kNotPlainFile;
  if (platform::directory_exists(name)) return platform::dos::kAccessDenied;
  return write_file_whole(name, csv_text(rows));
}

}  // namespace support
