/*
 * Formats integers, reals and addresses as text and offers a few rounding and power helpers. The
 * integer formatters build on each other, from plain decimal to aligned to zero-filled, and the
 * hexadecimal ones all go through NUM_TO_BASE. REAL_STR works on decimal digits as text, so its
 * rounding does not depend on printf, while ROUND_REAL rounds the binary value itself.
 */
#include "support/numbers.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "support/strings.h"

namespace support {
namespace {

constexpr std::array<double, 10> kPowersOfTen = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr char kDigits[] = "0123456789ABCDEF";

// Adds one unit at the last digit of a decimal digit string ("1.99" -> "2.00", "9" -> "10").
void increment_decimal(std::string& digits) {
  // Walks from the right, turning each 9 into 0 and carrying on until a digit can take the unit.
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '.') continue;
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  // Reached only when every digit was 9: "9.99" has become "0.00" and gets its leading 1 here.
  digits.insert(0, 1, '1');
}

}  // namespace

std::string LONG_STR(std::int32_t v) { return std::to_string(v); }

std::string LONG_STR_W(std::int32_t v, int width) {
  std::string s = LONG_STR(v);
  if (width > static_cast<int>(s.size())) ALIGN_RIGHT(s, width);
  return s;
}

std::string ZERO_PAD(std::int32_t v, int width) {
  std::string s = LONG_STR_W(v, width);
  for (char& c : s)
    if (c == ' ') c = '0';
  return s;
}

std::string REAL_STR(double x, int decimals) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
  if (decimals < 0) decimals = 0;
  if (decimals > 30) decimals = 30;
  // The exact decimal expansion of the double, then rounding by hand: printf rounds halves
  // to even, the program's texts round them away from zero.
  const bool negative = std::signbit(x);
  // The 40 extra digits keep snprintf's own rounding far from the digit examined below.
  const int precision = decimals + 40;
  char buffer[512];  // at most 309 integer digits, the point and 70 decimals
  const int size = std::snprintf(buffer, sizeof buffer, "%.*f", precision, std::fabs(x));
  const std::string exact(buffer, static_cast<std::size_t>(size));
  const std::size_t point = exact.find('.');
  std::string kept = exact.substr(0, decimals == 0 ? point : point + 1 + static_cast<std::size_t>(decimals));
  // The first digit cut off decides. 0.125 with 2 decimals keeps "0.12", sees 5 and gives "0.13";
  // 1.005 is stored slightly below its written value, sees 4 and gives "1.00".
  const char next = exact[point + 1 + static_cast<std::size_t>(decimals)];
  if (next >= '5') increment_decimal(kept);
  // Tested after rounding, so -0.004 with 2 decimals gives "0.00" without a sign.
  const bool zero = kept.find_first_not_of("0.") == std::string::npos;
  return (negative && !zero) ? "-" + kept : kept;
}

void ROUND_REAL(double& x, int d) {
  if (d < 0) d = 0;
  if (d > 9) d = 9;
  const double whole = std::trunc(x);
  // Only the fraction is scaled, so a large integer part loses no digits to the multiplication.
  // 2.346 with d = 2 gives 34.6, rounded to 35, hence 2.35.
  const double fraction = x - whole;
  x = whole + std::round(fraction * kPowersOfTen[d]) / kPowersOfTen[d];
}

std::string NUM_TO_BASE(std::uint16_t w, int base) {
  if (base < 2 || base > 16) return "ILLEGAL BASE";
  std::string s;
  unsigned v = w;
  // The body runs at least once, so 0 gives "0". In base 16, 26 yields A, then 1 in front of it:
  // "1A".
  do {
    s.insert(0, 1, kDigits[v % static_cast<unsigned>(base)]);
    v /= static_cast<unsigned>(base);
  } while (v != 0);
  return s;
}

std::string HEX_WORD(std::uint16_t w) { return NUM_TO_BASE(w, 16); }

std::string ADDR_TEXT(std::uint16_t segment, std::uint16_t offset) {
  auto part = [](std::uint16_t v) {
    std::string s = HEX_WORD(v);
    // A 16-bit value has at most 4 hexadecimal digits, so the subtraction cannot go below 0.
    return std::string(4 - s.size(), '0') + s;
  };
  return part(segment) + ":" + part(offset);
}

double POWER(std::int16_t base, std::int16_t exponent) {
  double r = 1.0;
  for (int i = 0; i < exponent; ++i) r *= base;
  return r;
}

}  // namespace support
