// What a typed text becomes in a variable: the conversions of the value editors as a table.
#include "ui/value_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "db/real48.h"
#include "platform/cp866.h"

namespace {

using Kind = ui::ConvertedValue::Kind;
using ui::ValueRule;

// Sets just the members that the conversion cases vary and leaves the rest of the descriptor at
// its defaults. width is in bytes, length in characters.
db::Parlit var(std::uint8_t type, std::uint8_t width, std::uint8_t length, std::uint8_t decimals = 0) {
  db::Parlit p;
  p.type = type;
  p.width = width;
  p.length = length;
  p.decimals = decimals;
  return p;
}

const db::Parlit kInt = var(db::kTypeI, 2, 6), kByte = var(db::kTypeB, 1, 3), kCode = var(db::kTypeC, 2, 5),
                 kReal = var(db::kTypeR, 6, 6, 2), kDate = var(db::kTypeD, 2, 8),
                 kStr = var(db::kTypeS, 6, 5);

// Reads the stored bytes back, low byte first. For -7 they are F9 FF, which is 65529 unsigned and
// becomes -7 through the cast for type I. A byte has no second element, so it must return before
// at(1), which would throw.
long as_integer(const ui::ConvertedValue& v, const db::Parlit& p) {
  if (p.type == db::kTypeB) return v.bytes.at(0);
  const auto u = static_cast<std::uint16_t>(v.bytes.at(0) | v.bytes.at(1) << 8);
  return p.type == db::kTypeI ? static_cast<std::int16_t>(u) : u;
}

// The whole text must be one number within the range of its type. Blanks around it and leading
// zeros do no harm, but a blank or a sign inside it does. Empty text is 0 in a form and refused as
// a literal.
TEST(ValueText, Integers) {
  const struct {
    const db::Parlit& p;
    const char* text;
    ValueRule rule;
    bool stored;
    long value;
  } cases[] = {
      {kInt, " 42 ", ValueRule::form, true, 42},
      {kInt, "-7", ValueRule::form, true, -7},
      {kInt, "", ValueRule::form, true, 0},
      {kInt, "   ", ValueRule::literal, false, 0},  // an empty text is no number here
      {kInt, "1-2", ValueRule::form, false, 0},     // the editor lets the sign in anywhere
      {kInt, "-", ValueRule::form, false, 0},
      {kInt, "--1", ValueRule::form, false, 0},
      {kInt, "1 2", ValueRule::form, false, 0},
      {kInt, "32767", ValueRule::form, true, 32767},
      {kInt, "-32768", ValueRule::form, true, -32768},
      {kInt, "32768", ValueRule::form, false, 0},  // beyond the type, not its low 16 bits
      {kInt, "99999", ValueRule::literal, false, 0},
      {kInt, "000000000012", ValueRule::form, true, 12},
      {kByte, "255", ValueRule::form, true, 255},
      {kByte, "256", ValueRule::form, false, 0},
      {kCode, "65535", ValueRule::form, true, 65535},
      {kCode, "65536", ValueRule::form, false, 0},
      {kCode, "-1", ValueRule::form, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " of type " + std::to_string(c.p.type));
    const ui::ConvertedValue v = ui::value_from_text(c.text, c.p, 0, c.rule);
    ASSERT_EQ(v.kind, c.stored ? Kind::stored : Kind::refused);
    // A refused text has no value to compare, so the 0 in those rows is a filler.
    if (!c.stored) continue;
    EXPECT_EQ(v.bytes.size(), c.p.width);
    EXPECT_EQ(as_integer(v, c.p), c.value);
  }
}

// In a form the value is rounded first and then measured: 999.999 becomes 1000.00 and no longer
// fits 6 columns with 2 decimals. A negative number has one column less, so at width 6 it must
// stay above -100, while at width 7 -99.999 may round to -100.00.
TEST(ValueText, RealsFitTheWidthAndAreRoundedInForms) {
  const struct {
    const char* text;
    int width, decimals;
    ValueRule rule;
    bool stored;
    double value;
  } cases[] = {
      {"999.99", 6, 2, ValueRule::form, true, 999.99},
      {"1000", 6, 2, ValueRule::form, false, 0},     // 10^(6 - 2 - 1)
      {"999.999", 6, 2, ValueRule::form, false, 0},  // rounded to 1000.00 it would not fit
      {"-99.99", 6, 2, ValueRule::form, true, -99.99},
      {"-100", 6, 2, ValueRule::form, false, 0},  // the sign takes a column
      {"-99.999", 7, 2, ValueRule::form, true, -100.0},
      {"2.346", 6, 2, ValueRule::form, true, 2.35},
      {"-2.346", 6, 2, ValueRule::form, true, -2.35},
      {"2.346", 6, 2, ValueRule::literal, true, 2.346},  // as typed
      {"1000", 6, 2, ValueRule::literal, false, 0},      // the width rule holds for both
      {"123456", 6, 0, ValueRule::form, true, 123456},   // no decimals: no integer-part rule
      {"2.5", 6, 0, ValueRule::form, true, 3},
      {"", 6, 2, ValueRule::form, true, 0},
      {"", 6, 2, ValueRule::literal, false, 0},
      {".5", 6, 2, ValueRule::form, true, 0.5},
      {"5.", 6, 2, ValueRule::form, true, 5},
      {".", 6, 2, ValueRule::form, false, 0},
      {"-", 6, 2, ValueRule::form, false, 0},
      {"1.2.3", 6, 2, ValueRule::form, false, 0},
      {"1-2", 6, 2, ValueRule::form, false, 0},
      {"1e5", 6, 2, ValueRule::form, false, 0},
      {"9999999999999999999999999999999999999999", 40, 0, ValueRule::form, false,
       0},  // beyond the 6-byte real
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width) + "." + std::to_string(c.decimals));
    // The descriptor says 2 decimals in every case, while the number under test goes in as an
    // argument. "2.5" with 0 decimals gives 3, so in a form the argument decides the rounding.
    const db::Parlit p = var(db::kTypeR, 6, static_cast<std::uint8_t>(c.width), 2);
    const ui::ConvertedValue v = ui::value_from_text(c.text, p, c.decimals, c.rule);
    ASSERT_EQ(v.kind, c.stored ? Kind::stored : Kind::refused);
    if (!c.stored) continue;
    ASSERT_EQ(v.bytes.size(), 6u);
    // Most decimal fractions have no exact 6-byte form. The expected value goes through the same
    // format, so the two can be compared for equality without a tolerance.
    db::Real48 want{};
    db::double_to_real48(c.value, want);
    EXPECT_EQ(db::real48_to_double(v.bytes.data()), db::real48_to_double(want));
  }
}

// The packed date is (year - 1900) * 512 + month * 32 + day in 16 bits, so 1.2.1995 is 48705. 2028
// would need 128 * 512 = 65536, one more than fits. A mask with no digits is stored as 0, and 31
// April is refused.
TEST(ValueText, DatesParseOrAreRefused) {
  const struct {
    const char* text;
    bool stored;
    std::uint16_t packed;
  } cases[] = {
      {" 1.02.95", true, 95 * 512 + 2 * 32 + 1},
      {"1.2.1995", true, 95 * 512 + 2 * 32 + 1},
      {"1.2.1905", true, 5 * 512 + 2 * 32 + 1},
      {"1.2.2028", false, 0},
      {"  .  .  ", true, 0},
      {"31.4.95", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ui::ConvertedValue v = ui::value_from_text(c.text, kDate, 0, ValueRule::form);
    ASSERT_EQ(v.kind, c.stored ? Kind::stored : Kind::refused);
    if (c.stored) {
      // The date is read with the descriptor of the unsigned type. As a signed number 48705 would
      // come out as -16831.
      EXPECT_EQ(as_integer(v, kCode), c.packed);
    }
  }
}

TEST(ValueText, StringsAreStoredAsTypedWithinTheirCapacity) {
  // The trailing blanks belong to the text: the length byte is 5, not 2. The letters are stored as
  // their CP866 codes A0 and A1.
  ui::ConvertedValue v = ui::value_from_text(platform::utf8_to_cp866("аб   "), kStr, 0, ValueRule::form);
  ASSERT_EQ(v.kind, Kind::stored);
  EXPECT_EQ(v.bytes, (std::vector<std::uint8_t>{5, 0xA0, 0xA1, ' ', ' ', ' '}));
  // Eight characters go into room for five. The text is cut and still stored, where a number that
  // is too large would be refused.
  v = ui::value_from_text("abcdefgh", kStr, 0, ValueRule::literal);
  EXPECT_EQ(v.bytes, (std::vector<std::uint8_t>{5, 'a', 'b', 'c', 'd', 'e'}));
}

TEST(ValueText, TypesTheEditorsDoNotStore) {
  // Not editable differs from refused: the text "5" is a good number, but the type has no
  // conversion under this rule. A byte is stored in a form, as the integer table shows, and not as
  // a literal.
  EXPECT_EQ(ui::value_from_text("5", kByte, 0, ValueRule::literal).kind, Kind::not_editable);
  // For these types neither rule converts, so the result must not depend on which editor asks.
  for (std::uint8_t t : {db::kTypeT, db::kTypeH, db::kTypeU})
    for (ValueRule rule : {ValueRule::form, ValueRule::literal})
      EXPECT_EQ(ui::value_from_text("5", var(t, 2, 5), 0, rule).kind, Kind::not_editable) << int(t);
}

}  // namespace
