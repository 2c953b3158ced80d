/*
 * Turns the text left by a value editor into the bytes a variable stores. value_from_text picks a
 * converter by the variable's type; the numeric ones parse strictly, check the range or display
 * width and only then lay out bytes. A default ConvertedValue is the refusal, so an early "return
 * {}" means the text was not taken.
 */
#include "ui/value_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <system_error>

#include "db/real48.h"
#include "support/dates.h"
#include "support/numbers.h"
#include "support/strings.h"

namespace ui {
namespace {

using Kind = ConvertedValue::Kind;

bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// [-]digits, within low..high.
std::optional<long> whole_number(std::string_view s, long low, long high) {
  // Leading zeros are dropped before the length test, so "0000000012" passes as 12, while "000"
  // keeps its last zero. At most nine digits remain, which a 32-bit long holds, so from_chars
  // cannot overflow.
  const bool negative = !s.empty() && s[0] == '-';
  std::string_view digits = s.substr(negative ? 1 : 0);
  if (!all_digits(digits)) return std::nullopt;
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size() - 1));
  if (digits.size() > 9) return std::nullopt;
  long v = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (negative) v = -v;
  if (v < low || v > high) return std::nullopt;
  return v;
}

// [-]digits[.digits], at least one digit.
std::optional<double> real_number(std::string_view s) {
  const std::string_view body = s.substr(!s.empty() && s[0] == '-' ? 1 : 0);
  const std::size_t point = body.find('.');
  const std::string_view whole = body.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : body.substr(point + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  // Checking both parts first keeps out the "inf" and "nan" that from_chars would read; "5." and
  // ".5" pass, "-" and "." do not.
  if ((!whole.empty() && !all_digits(whole)) || (!fraction.empty() && !all_digits(fraction)))
    return std::nullopt;
  double x = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), x, std::chars_format::fixed);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return x;
}

ConvertedValue little_endian(long v, int size, int width) {
  ConvertedValue out{Kind::stored, std::vector<std::uint8_t>(static_cast<std::size_t>(width), 0)};
  // Low byte first, negatives in two's complement: -2 in two bytes gives FE FF. Bytes past size
  // stay zero.
  for (int i = 0; i < std::min(size, width); ++i)
    out.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  return out;
}

ConvertedValue integer(std::string_view text, long low, long high, int size, const db::Parlit& var,
                       ValueRule rule) {
  if (text.empty()) return rule == ValueRule::form ? little_endian(0, size, var.width) : ConvertedValue{};
  const auto v = whole_number(text, low, high);
  return v ? little_endian(*v, size, var.width) : ConvertedValue{};
}

// The integer part fits the display width when the field has decimals.
bool real_fits(double x, int width, int decimals) {
  if (decimals <= 0) return true;
  // One column goes to the point and one more to a minus sign: width 8 with 2 decimals leaves 5
  // digits, so below 100000, or 4 for a negative, above -10000.
  const int digits = width - decimals - (x < 0 ? 2 : 1);
  return std::fabs(x) < std::pow(10.0, digits);
}

ConvertedValue real(std::string_view text, const db::Parlit& var, int decimals, ValueRule rule) {
  std::optional<double> x;
  if (text.empty()) {
    if (rule == ValueRule::form) x = 0.0;
  } else {
    x = real_number(text);
  }
  if (!x) return {};
  // Rounding must precede the width test: with width 8 and 2 decimals, 99999.996 becomes 100000.00
  // and is refused.
  if (rule == ValueRule::form) support::ROUND_REAL(*x, std::clamp(decimals, 0, 9));
  if (!real_fits(*x, var.length, decimals)) return {};
  db::Real48 r{};
  if (!db::double_to_real48(*x, r)) return {};
  ConvertedValue out{Kind::stored, std::vector<std::uint8_t>(var.width, 0)};
  std::copy_n(r.begin(), std::min<std::size_t>(r.size(), var.width), out.bytes.begin());
  return out;
}

ConvertedValue string(std::string_view text, const db::Parlit& var) {
  ConvertedValue out{Kind::stored, std::vector<std::uint8_t>(var.width, 0)};
  if (var.width == 0) return out;
  // Byte 0 holds the length, so a width of 5 keeps four characters: "ABCDEF" is stored as 4, A, B,
  // C, D.
  const std::size_t n = std::min<std::size_t>(text.size(), var.width - 1u);
  out.bytes[0] = static_cast<std::uint8_t>(n);
  std::copy_n(text.begin(), n, out.bytes.begin() + 1);
  return out;
}

ConvertedValue date(std::string_view text, const db::Parlit& var) {
  bool error = false;
  const std::uint16_t packed = support::PARSE_DATE(text, error);
  return error ? ConvertedValue{} : little_endian(packed, 2, var.width);
}

}  // namespace

ConvertedValue value_from_text(std::string_view text, const db::Parlit& var, int decimals, ValueRule rule) {
  const std::string t = support::trimmed(text);
  switch (var.type) {
    case db::kTypeI: return integer(t, -32768, 32767, 2, var, rule);
    case db::kTypeC: return integer(t, 0, 65535, 2, var, rule);
    case db::kTypeB:
      if (rule == ValueRule::literal) return {Kind::not_editable, {}};
      return integer(t, 0, 255, 1, var, rule);
    case db::kTypeR: return real(t, var, decimals, rule);
    // Strings take the untrimmed text, as their blanks are part of the value.
    case db::kTypeS: return string(text, var);
    case db::kTypeD: return date(t, var);
    default: return {Kind::not_editable, {}};
  }
}

}  // namespace ui
