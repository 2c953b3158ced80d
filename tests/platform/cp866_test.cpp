/*
 * Checks the conversion between CP866 and UTF-8 in both directions, with iconv as an independent
 * reference for the upper half. Characters that cannot be converted become question marks, and
 * control bytes have glyphs of their own on the screen.
 */
#include "platform/cp866.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <cerrno>

namespace {

TEST(Cp866, LiteralIsConvertedAtCompileTime) {
  constexpr std::string_view s = "ОШИБКА ё№"_cp;
  EXPECT_EQ(s, std::string_view("\x8E\x98\x88\x81\x8A\x80\x20\xF1\xFC"));
}

// Every byte 0x80..0xFF maps as glibc's iconv CP866 does.
TEST(Cp866, HighHalfAgreesWithIconv) {
  iconv_t cd = iconv_open("UTF-8", "CP866");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (int b = 0x80; b <= 0xFF; ++b) {
    char in[1] = {static_cast<char>(b)};
    char out[8] = {};
    char* pin = in;
    char* pout = out;
    size_t inleft = 1, outleft = sizeof out;
    ASSERT_NE(iconv(cd, &pin, &inleft, &pout, &outleft), static_cast<size_t>(-1)) << b;
    // iconv moves pout past what it wrote, so the range holds exactly the bytes of one character.
    std::string expected(out, pout);
    EXPECT_EQ(platform::cp866_to_utf8(std::string(1, static_cast<char>(b))), expected) << "byte " << b;
  }
  iconv_close(cd);
}

TEST(Cp866, ControlBytesShowAsPcGlyphs) {
  EXPECT_EQ(platform::cp866_screen_glyph(0x18), U'↑');
  EXPECT_EQ(platform::cp866_screen_glyph(0x1B), U'←');
  EXPECT_EQ(platform::cp866_screen_glyph(0x7F), U'⌂');
  EXPECT_EQ(platform::cp866_screen_glyph(0x00), U' ');
  for (int b = 0; b < 0x20; ++b) EXPECT_GE(platform::cp866_screen_glyph(b), 0x20u) << b;
}

TEST(Cp866, RoundTripAndReplacement) {
  std::string all;
  for (int b = 0x20; b <= 0xFF; ++b) all += static_cast<char>(b);
  EXPECT_EQ(platform::utf8_to_cp866(platform::cp866_to_utf8(all)), all);
  // The euro sign is three bytes in UTF-8 but gives one question mark, so replacement goes by
  // characters.
  EXPECT_EQ(platform::utf8_to_cp866("a€b"), "a?b");
  EXPECT_EQ(platform::utf8_to_cp866("a\xD0"), "a?");  // cut sequence
}

}  // namespace
