#include "db/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace db {
namespace {

std::string hex(const Real48& r) {
  std::string s;
  char b[4];
  for (auto x : r) {
    std::snprintf(b, sizeof b, "%02X ", x);
    s += b;
  }
  return s;
}

struct Case {
  double value;
  Real48 bytes;
};

// Bytes written out by hand from the layout: exponent + 129, mantissa below the implied 1
// least significant byte first, sign in the top bit of the last byte.
const Case kExact[] = {
    {1.0, {0x81, 0, 0, 0, 0, 0x00}},
    {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
    {0.5, {0x80, 0, 0, 0, 0, 0x00}},
    {2.0, {0x82, 0, 0, 0, 0, 0x00}},
    {1.5, {0x81, 0, 0, 0, 0, 0x40}},
    {-1.5, {0x81, 0, 0, 0, 0, 0xC0}},
    {10.0, {0x84, 0, 0, 0, 0, 0x20}},
    {100.0, {0x87, 0, 0, 0, 0, 0x48}},
    {-0.75, {0x80, 0, 0, 0, 0, 0xC0}},
    {1.0 + 0x1p-39, {0x81, 1, 0, 0, 0, 0x00}},                 // lowest mantissa bit
    {0x1p-128, {0x01, 0, 0, 0, 0, 0x00}},                      // smallest magnitude
    {0x1p127 - 0x1p87, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},  // largest
    {0.0, {0, 0, 0, 0, 0, 0}},
};

TEST(Real48, HandWrittenBytesBothWays) {
  for (const auto& c : kExact) {
    Real48 out{};
    EXPECT_TRUE(double_to_real48(c.value, out)) << c.value;
    EXPECT_EQ(out, c.bytes) << c.value << " gave " << hex(out);
    EXPECT_EQ(real48_to_double(c.bytes), c.value) << hex(c.bytes);
  }
}

TEST(Real48, ExponentZeroIsZeroWhateverTheMantissa) {
  const Real48 junk{0x00, 0x12, 0x34, 0x56, 0x78, 0x9A};
  EXPECT_EQ(real48_to_double(junk), 0.0);
}

TEST(Real48, MantissaRoundsToNearestTiesToEven) {
  struct Rounding {
    double value;
    Real48 bytes;
  } cases[] = {
      // 0.1 = 1.6 * 2^-4: 0.6 * 2^39 = ...332.8 rounds up to 0x4CCCCCCCCD
      {0.1, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
      {1.0 + 0x1p-40, {0x81, 0, 0, 0, 0, 0}},            // half: down to even 0
      {1.0 + 3 * 0x1p-40, {0x81, 2, 0, 0, 0, 0}},        // half: up to even 2
      {1.0 + 0x1p-40 + 0x1p-52, {0x81, 1, 0, 0, 0, 0}},  // above half: up
      {1.0 + 0x1p-41, {0x81, 0, 0, 0, 0, 0}},            // below half: down
      {2.0 - 0x1p-41, {0x82, 0, 0, 0, 0, 0}},            // carry into the exponent
      {-(2.0 - 0x1p-41), {0x82, 0, 0, 0, 0, 0x80}},
  };
  for (const auto& c : cases) {
    Real48 out{};
    EXPECT_TRUE(double_to_real48(c.value, out));
    EXPECT_EQ(out, c.bytes) << c.value << " gave " << hex(out);
  }
}

TEST(Real48, RoundTripOfStoredValuesIsExact) {
  // Every stored value is a double; converting it back gives the same bytes.
  std::uint64_t seed = 12345;
  for (int i = 0; i < 2000; ++i) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    Real48 r;
    for (int k = 0; k < 6; ++k) r[k] = static_cast<std::uint8_t>(seed >> (8 * k + 8));
    if (r[0] == 0) r[0] = 1;
    Real48 back{};
    ASSERT_TRUE(double_to_real48(real48_to_double(r), back)) << hex(r);
    EXPECT_EQ(back, r);
  }
  for (double x : {3.14159, -273.15, 1e30, -1e-30, 59.5, 0.25}) {
    Real48 r{};
    ASSERT_TRUE(double_to_real48(x, r));
    EXPECT_NEAR(real48_to_double(r), x, std::fabs(x) * 0x1p-39) << x;
  }
}

TEST(Real48, OutOfRange) {
  Real48 out{};
  EXPECT_FALSE(double_to_real48(0x1p127, out));
  EXPECT_EQ(out, (Real48{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
  EXPECT_FALSE(double_to_real48(-1e300, out));
  EXPECT_EQ(out, (Real48{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_FALSE(double_to_real48(std::numeric_limits<double>::infinity(), out));
  EXPECT_FALSE(double_to_real48(std::nan(""), out));
  EXPECT_EQ(out, (Real48{}));
  // Too small: becomes 0, which is a value.
  EXPECT_TRUE(double_to_real48(0x1p-129, out));
  EXPECT_EQ(out, (Real48{}));
  EXPECT_TRUE(double_to_real48(-1e-300, out));
  EXPECT_EQ(out, (Real48{}));
  EXPECT_TRUE(double_to_real48(-0.0, out));
  EXPECT_EQ(out, (Real48{}));
  // Just below the smallest magnitude rounds up to it.
  EXPECT_TRUE(double_to_real48(0x1p-128 - 0x1p-175, out));
  EXPECT_EQ(out, (Real48{0x01, 0, 0, 0, 0, 0}));
}

TEST(Real48, CompareOrdersBySignedValue) {
  Real48 a{}, b{}, z{};
  double_to_real48(-2.0, a);
  double_to_real48(1.0, b);
  EXPECT_EQ(compare_real48(a.data(), b.data()), -1);
  EXPECT_EQ(compare_real48(b.data(), a.data()), 1);
  EXPECT_EQ(compare_real48(z.data(), z.data()), 0);
  const Real48 junk_zero{0, 9, 9, 9, 9, 9};
  EXPECT_EQ(compare_real48(junk_zero.data(), z.data()), 0);
}

}  // namespace
}  // namespace db
