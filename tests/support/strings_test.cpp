/*
 * Checks letter case in code page 866, trimming, fitting to a width and a few byte helpers. The
 * functions in capitals that take a string variable change it in place, while the others return a
 * new text. Several results stop at 255 characters.
 */
#include "support/strings.h"
#include "support/case.h"

#include <gtest/gtest.h>

#include "platform/cp866.h"

namespace {

using namespace support;

// The rows take the edges of each block of letters and the characters just outside them. Small
// Cyrillic letters lie in two blocks, 160 to 175 and 224 to 239, whose distances to the capitals
// differ: 32 and 80.
TEST(CaseTables, MapExactlyTheLettersOfTheCodePage) {
  struct Row {
    int from, upper, lower;
  } rows[] = {
      {'a', 'A', 'a'}, {'z', 'Z', 'z'}, {'A', 'A', 'a'}, {'Z', 'Z', 'z'}, {160, 128, 160},  // а
      {175, 143, 175},                                                                      // п
      {224, 144, 224},                                                                      // р
      {239, 159, 239},                                                                      // я
      {128, 128, 160},                                                                      // А
      {143, 143, 175},                                                                      // П
      {144, 144, 224},                                                                      // Р
      {159, 159, 239},                                                                      // Я
      {241, 240, 241},                                                                      // ё
      {240, 240, 241},                                                                      // Ё
      {246, 246, 246},  // Ў is not mapped
      {242, 242, 242}, {255, 255, 255}, {176, 176, 176}, {223, 223, 223}, {'@', '@', '@'},
      {'[', '[', '['}, {'`', '`', '`'}, {'{', '{', '{'}, {0, 0, 0},
  };
  for (const Row& r : rows) {
    // A plain char may be signed, and then codes from 128 up would compare as negative numbers,
    // hence the cast back to unsigned char.
    EXPECT_EQ(static_cast<unsigned char>(UPCASE_CHAR(static_cast<char>(r.from))), r.upper) << r.from;
    EXPECT_EQ(static_cast<unsigned char>(LOCASE_CHAR(static_cast<char>(r.from))), r.lower) << r.from;
  }
  // Counting the changes over all 256 codes catches a wrong mapping that the rows do not list.
  // Each direction changes 26 Latin letters, two blocks of 16 Cyrillic ones and the letter ё, 59
  // in all.
  int upper_changes = 0, lower_changes = 0;
  for (int c = 0; c < 256; ++c) {
    upper_changes += static_cast<unsigned char>(UPCASE_CHAR(static_cast<char>(c))) != c;
    lower_changes += static_cast<unsigned char>(LOCASE_CHAR(static_cast<char>(c))) != c;
  }
  EXPECT_EQ(upper_changes, 26 + 16 + 16 + 1);
  EXPECT_EQ(lower_changes, 26 + 16 + 16 + 1);
}

TEST(CaseTables, StringFormsUseTheTables) {
  std::string s(std::string("Зачёт ёЖ-9 abc Ў"_cp));
  UPCASE_STR(s);
  EXPECT_EQ(s, std::string("ЗАЧЁТ ЁЖ-9 ABC Ў"_cp));
  LOCASE_STR(s);
  EXPECT_EQ(s, std::string("зачёт ёж-9 abc Ў"_cp));
  EXPECT_EQ(upcased("ё"_cp), "Ё"_cp);
  EXPECT_EQ(locased("ЯР"_cp), "яр"_cp);
  EXPECT_TRUE(equal_ignoring_case("Ёлка"_cp, "ёЛКА"_cp));
  EXPECT_FALSE(equal_ignoring_case("Ёлка"_cp, "ёЛК"_cp));
}

TEST(Trim, RemovesSpacesAndNulsAtTheEndsOnly) {
  // The length is given because the text contains NULs; without it the string would end at the
  // first one.
  const std::string padded(" \0 a \0b\0  \0", 11);
  EXPECT_EQ(trimmed(padded), std::string("a \0b", 4));
  EXPECT_EQ(trimmed_right(padded), std::string(" \0 a \0b", 7));
  std::string s = padded;
  // Trimming one side leaves the blanks and NULs of the other, and those between letters stay in
  // each form.
  TRIM_LEFT(s);
  EXPECT_EQ(s, std::string("a \0b\0  \0", 8));
  s = "   ";
  TRIM(s);
  EXPECT_EQ(s, "");
  EXPECT_EQ(trimmed("\t x\t"), "\t x\t");  // a tab is not a blank
}

TEST(Widths, CutPadAndAlign) {
  EXPECT_EQ(SPACES(3), "   ");
  EXPECT_EQ(SPACES(-2), "");
  EXPECT_EQ(SPACES(300).size(), 255u);

  // fitted_right makes the text exactly as wide as asked, by cutting or padding. PAD_RIGHT only
  // pads and leaves a longer text whole.
  EXPECT_EQ(fitted_right("abc", 5), "abc  ");
  EXPECT_EQ(fitted_right("abcdef", 3), "abc");
  EXPECT_EQ(fitted_right("abc", 0), "");
  std::string s = "abcdef";
  PAD_RIGHT(s, 3);
  EXPECT_EQ(s, "abcdef");
  PAD_RIGHT(s, 8);
  EXPECT_EQ(s, "abcdef  ");

  // Padding goes in front, yet a text that is too long loses its end: "12345" at width 3 gives
  // "123".
  EXPECT_EQ(FIT_LEFT("12345", 3), "123");
  EXPECT_EQ(FIT_LEFT("12", 4), "  12");
  EXPECT_EQ(FIT_LEFT("12", 2), "12");

  s = "ab";
  ALIGN_RIGHT(s, 5);
  EXPECT_EQ(s, "   ab");
  // The string is now three blanks and "ab", so cutting it to 3 from the end leaves only the
  // blanks.
  ALIGN_RIGHT(s, 3);
  EXPECT_EQ(s, "   ");  // shorter: cut from the end

  // The blanks around the text go first, then half the free width, rounded down, is put in front:
  // (7 - 2) / 2 = 2. Nothing is added behind, and a text wider than the field stays whole.
  EXPECT_EQ(CENTER_TEXT("  ab  ", 7), "  ab");
  EXPECT_EQ(CENTER_TEXT("abc", 6), " abc");
  EXPECT_EQ(CENTER_TEXT("abcdef", 4), "abcdef");

  // A blank follows each character, the last one too, so 200 characters would make 400 and are cut
  // to 255.
  EXPECT_EQ(SPACED_TEXT("МЕНЮ"_cp), "М Е Н Ю "_cp);
  EXPECT_EQ(SPACED_TEXT(""), "");
  EXPECT_EQ(SPACED_TEXT(std::string(200, 'x')).size(), 255u);
}

TEST(SmallHelpers, CountZeroStringsAndByteComparison) {
  EXPECT_EQ(COUNT_CHAR('/', "a/b//c"), 3u);
  EXPECT_EQ(COUNT_CHAR('/', ""), 0u);

  // The copy ends at the first NUL or at the given length, whichever comes first.
  EXPECT_EQ(ZSTR_TO_STR(std::string_view("abc\0def", 7), 10), "abc");
  EXPECT_EQ(ZSTR_TO_STR("abcdef", 4), "abcd");
  EXPECT_EQ(ZSTR_TO_STR(std::string_view("\0x", 2), 4), "");

  const unsigned char a[] = {1, 0x80, 3}, b[] = {1, 0x7F, 9};
  // The first differing byte decides, so the larger 9 in the third place of b does not count.
  EXPECT_EQ(COMPARE_BYTES(a, b, 3), 1);  // unsigned: 0x80 > 0x7F
  EXPECT_EQ(COMPARE_BYTES(b, a, 3), -1);
  EXPECT_EQ(COMPARE_BYTES(a, b, 1), 0);
  EXPECT_EQ(COMPARE_BYTES(a, b, 0), 0);
}

}  // namespace
