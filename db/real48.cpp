#include "db/real48.h"

#include <cmath>
#include <limits>

namespace db {
namespace {

constexpr int kMantissaBits = 39;
constexpr std::uint64_t kMantissaMask = (std::uint64_t{1} << kMantissaBits) - 1;

void store(std::uint8_t exponent, std::uint64_t mantissa, bool negative, std::uint8_t* out) {
  out[0] = exponent;
  for (int i = 0; i < 5; ++i) out[1 + i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  if (negative) out[5] |= 0x80;
}

void store_zero(std::uint8_t* out) {
  for (int i = 0; i < 6; ++i) out[i] = 0;
}

}  // namespace

double real48_to_double(const std::uint8_t* b) {
  if (b[0] == 0) return 0.0;
  std::uint64_t mantissa = 0;
  for (int i = 4; i >= 0; --i) mantissa = (mantissa << 8) | b[1 + i];
  const bool negative = (mantissa >> kMantissaBits) & 1;
  mantissa &= kMantissaMask;
  // 1.m as an integer of 40 bits, scaled back: exact in a double.
  const double significand = static_cast<double>((std::uint64_t{1} << kMantissaBits) | mantissa);
  const double value = std::ldexp(significand, b[0] - kReal48Bias - kMantissaBits);
  return negative ? -value : value;
}

bool double_to_real48(double value, std::uint8_t* out) {
  if (std::isnan(value)) {
    store_zero(out);
    return false;
  }
  const bool negative = std::signbit(value);
  if (std::isinf(value)) {
    store(255, kMantissaMask, negative, out);
    return false;
  }
  if (value == 0.0) {
    store_zero(out);
    return true;
  }
  int k = 0;
  const double f = std::frexp(std::fabs(value), &k);  // |value| = f * 2^k, f in [0.5, 1)
  // |value| = (2f) * 2^(k-1), 2f = 1.m
  int exponent = k - 1 + kReal48Bias;
  // 2f * 2^39 holds the leading 1 and 39 fraction bits; the rest is rounded off. The
  // product is exact (a power-of-two scale), its fraction part is what is rounded.
  const double scaled = std::ldexp(f, kMantissaBits + 1);
  // The default rounding mode: to nearest, ties to even.
  std::uint64_t significand = static_cast<std::uint64_t>(std::nearbyint(scaled));
  if (significand >> (kMantissaBits + 1)) {  // rounded up to 2.0
    significand >>= 1;
    ++exponent;
  }
  if (exponent < 1) {
    // Below the smallest magnitude (a value that rounds up to 2^-128 came through the carry).
    store_zero(out);
    return true;
  }
  if (exponent > 255) {
    store(255, kMantissaMask, negative, out);
    return false;
  }
  store(static_cast<std::uint8_t>(exponent), significand & kMantissaMask, negative, out);
  return true;
}

bool double_to_real48(double value, Real48& out) { return double_to_real48(value, out.data()); }

int compare_real48(const std::uint8_t* a, const std::uint8_t* b) {
  const double x = real48_to_double(a);
  const double y = real48_to_double(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace db
