// The 6-byte real of the record files.
//
// Byte 0 is the exponent biased by 129 (0 means the value 0, whatever the other bytes hold);
// bytes 1..5 are the 39 bits of the mantissa below its implied leading 1, least significant
// byte first, and the top bit of byte 5 is the sign. The value is
// (-1)^sign * 2^(exponent - 129) * 1.mantissa, so magnitudes run from 2^-128 to just below
// 2^127. Every such value is exactly a double; the other way rounds.
#pragma once

#include <array>
#include <cstdint>

namespace db {

using Real48 = std::array<std::uint8_t, 6>;

inline constexpr int kReal48Bias = 129;

// The value of six stored bytes (exact).
double real48_to_double(const std::uint8_t* bytes);
inline double real48_to_double(const Real48& r) { return real48_to_double(r.data()); }

// The six bytes of a value: the mantissa rounded to 39 bits, to nearest (ties to even).
// Magnitudes that round below 2^-128 and negative zero become 0. Returns false, with the
// largest magnitude of the same sign in `out`, when the value is too large, and false with 0
// for NaN; true otherwise.
bool double_to_real48(double value, std::uint8_t* out);
bool double_to_real48(double value, Real48& out);

// Three-way comparison of two stored values by magnitude and sign: -1, 0 or 1.
int compare_real48(const std::uint8_t* a, const std::uint8_t* b);

}  // namespace db
