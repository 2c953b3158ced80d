// Numbers to text, and the small numeric helpers used everywhere.
#pragma once

#include <cstdint>
#include <string>

namespace support {

// Decimal text without leading spaces.
std::string LONG_STR(std::int32_t v);
// Right-aligned in width (a longer number is not cut).
std::string LONG_STR_W(std::int32_t v, int width);
// LONG_STR_W with every space replaced by "0": -7 in 4 gives "00-7".
std::string ZERO_PAD(std::int32_t v, int width);
// Fixed-point text with that many decimals, no leading spaces; halves round away from zero
// and a value that rounds to zero has no sign.
std::string REAL_STR(double x, int decimals);
// x := integer part + Round(fraction * 10^d) / 10^d, halves away from zero; d is 0..9.
void ROUND_REAL(double& x, int d);
// Digits of w in the base, most significant first; "0" for 0; a base outside 2..16 gives
// "ILLEGAL BASE".
std::string NUM_TO_BASE(std::uint16_t w, int base);
std::string HEX_WORD(std::uint16_t w);
// "SSSS:OOOO" in hexadecimal, each part 4 digits.
std::string ADDR_TEXT(std::uint16_t segment, std::uint16_t offset);

constexpr std::int32_t MIN(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
constexpr std::int32_t MAX(std::int32_t a, std::int32_t b) { return a > b ? a : b; }
// low if x < low, high if x > high, else x (low is checked first).
constexpr std::int32_t CLAMP(std::int32_t x, std::int32_t low, std::int32_t high) {
  return x < low ? low : (x > high ? high : x);
}
// 1.0 multiplied exponent times by the base; 1.0 for an exponent of 0 or less.
double POWER(std::int16_t base, std::int16_t exponent);

}  // namespace support
