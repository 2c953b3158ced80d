/*
 * Pins down how numbers become text and how the small arithmetic helpers behave at their limits.
 * Most checks compare one call with a fixed result; the tables of reals add the input to the
 * message, so a failing row can be found.
 */
#include "support/numbers.h"

#include <gtest/gtest.h>

namespace {

using namespace support;

TEST(NumberTexts, IntegersAlignedAndZeroPadded) {
  EXPECT_EQ(LONG_STR(0), "0");
  // Written as a subtraction because 2147483648 does not fit an int before the minus is applied.
  EXPECT_EQ(LONG_STR(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(LONG_STR_W(42, 5), "   42");
  EXPECT_EQ(LONG_STR_W(123456, 3), "123456");  // not cut
  EXPECT_EQ(ZERO_PAD(7, 3), "007");
  EXPECT_EQ(ZERO_PAD(-7, 4), "00-7");  // the sign stays where it stood
  EXPECT_EQ(ZERO_PAD(12, 4), "0012");
  EXPECT_EQ(ZERO_PAD(12345, 4), "12345");
}

// Values such as 62.5 and 0.125 are exact in binary, so they are true halves and move away from
// zero. A negative number that rounds to zero loses its sign: -0.001 gives "0.00".
TEST(NumberTexts, RealsRoundHalvesAwayFromZero) {
  struct Row {
    double x;
    int decimals;
    const char* text;
  } rows[] = {
      {62.5, 0, "63"},     {-62.5, 0, "-63"},         {0.125, 2, "0.13"},
      {2.5, 0, "3"},       {1.0 / 3, 3, "0.333"},     {100, 1, "100.0"},
      {0, 2, "0.00"},      {-0.001, 2, "0.00"},       {9.995, 2, "9.99"},  // 9.9949999... in binary
      {99.96, 1, "100.0"}, {1234567.0, 0, "1234567"}, {-3.14159, 4, "-3.1416"},
  };
  for (const Row& r : rows) EXPECT_EQ(REAL_STR(r.x, r.decimals), r.text) << r.x << " " << r.decimals;
  // 1e300 has 301 digits before the point, so the text must not be limited to a short buffer.
  EXPECT_EQ(REAL_STR(1e300, 0).size(), 301u);
}

TEST(NumberTexts, RoundRealKeepsTheIntegerPartAndRoundsTheFraction) {
  struct Row {
    double x;
    int d;
    double rounded;
  } rows[] = {
      {2.346, 2, 2.35}, {-2.346, 2, -2.35}, {2.5, 0, 3},   {-2.5, 0, -3},
      {0.125, 2, 0.13}, {-0.125, 2, -0.13}, {7.0, 3, 7.0}, {1.23456789, 9, 1.23456789},
  };
  for (const Row& r : rows) {
    // ROUND_REAL changes its argument in place, so a copy is rounded and the row keeps its value
    // for the message.
    double x = r.x;
    ROUND_REAL(x, r.d);
    EXPECT_DOUBLE_EQ(x, r.rounded) << r.x << " " << r.d;
  }
}

TEST(NumberTexts, BasesHexAndAddresses) {
  EXPECT_EQ(NUM_TO_BASE(0, 16), "0");
  EXPECT_EQ(NUM_TO_BASE(255, 16), "FF");
  EXPECT_EQ(NUM_TO_BASE(65535, 2), "1111111111111111");
  EXPECT_EQ(NUM_TO_BASE(10, 10), "10");
  EXPECT_EQ(NUM_TO_BASE(5, 17), "ILLEGAL BASE");
  EXPECT_EQ(NUM_TO_BASE(5, 1), "ILLEGAL BASE");  // would never end
  EXPECT_EQ(NUM_TO_BASE(5, 0), "ILLEGAL BASE");  // would divide by zero
  // HEX_WORD adds no leading zeros, while ADDR_TEXT fills both halves to four digits.
  EXPECT_EQ(HEX_WORD(0x21), "21");
  EXPECT_EQ(ADDR_TEXT(0x0E2A, 0x01F0), "0E2A:01F0");
  EXPECT_EQ(ADDR_TEXT(0, 0xFFFF), "0000:FFFF");
}

TEST(NumericHelpers, MinMaxClampPower) {
  EXPECT_EQ(MIN(-3, 2), -3);
  EXPECT_EQ(MAX(-3, 2), 2);
  EXPECT_EQ(CLAMP(150, 0, 100), 100);
  EXPECT_EQ(CLAMP(-5, 0, 100), 0);
  EXPECT_EQ(CLAMP(50, 0, 100), 50);
  EXPECT_EQ(CLAMP(5, 10, 0), 10);  // low is checked first
  EXPECT_DOUBLE_EQ(POWER(2, 10), 1024.0);
  EXPECT_DOUBLE_EQ(POWER(-3, 3), -27.0);
  EXPECT_DOUBLE_EQ(POWER(10, 0), 1.0);
  // A negative exponent gives 1, just like exponent 0, and not 0.01.
  EXPECT_DOUBLE_EQ(POWER(10, -2), 1.0);
}

}  // namespace
