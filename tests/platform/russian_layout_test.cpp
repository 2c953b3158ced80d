// The Russian layout over the US keys.
#include "platform/russian_layout.h"

#include <gtest/gtest.h>

#include <string_view>

#include "platform/cp866.h"
#include "platform/cp866_case.h"

namespace {

using platform::cyrillic_at_key;

// The answer letters of a test and the Latin keys at their places.
TEST(RussianLayout, AnswerLettersSitOnTheirKeys) {
  constexpr std::string_view kLetters = "АБВГДЕЖЗИКЛМНОП"_cp;
  constexpr std::string_view kKeys = "F,DULT;PBRKVYJG";
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    SCOPED_TRACE(kKeys[i]);
    EXPECT_EQ(cyrillic_at_key(kKeys[i]), static_cast<std::uint8_t>(kLetters[i]));
    EXPECT_EQ(cyrillic_at_key(platform::cp866_lower(kKeys[i])), static_cast<std::uint8_t>(kLetters[i]));
  }
}

TEST(RussianLayout, ShiftedAndOtherKeys) {
  const struct {
    char key;
    std::string_view letter;  // CP866; empty: no letter there
  } cases[] = {
      {'<', "Б"_cp}, {'>', "Ю"_cp}, {':', "Ж"_cp}, {'"', "Э"_cp}, {'{', "Х"_cp},
      {'}', "Ъ"_cp}, {'`', "Ё"_cp}, {'~', "Ё"_cp}, {'q', "Й"_cp}, {'m', "Ь"_cp},
      {'1', ""},     {'/', ""},     {'\\', ""},    {' ', ""},     {'\0', ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(cyrillic_at_key(c.key), c.letter.empty() ? 0 : static_cast<std::uint8_t>(c.letter[0]));
  }
}

// Every letter of both cases lies on a key of its own, and that key gives its capital back.
TEST(RussianLayout, EveryLetterOnAKeyOfItsOwn) {
  for (char32_t small = 0x0430; small <= 0x0451; ++small) {
    if (small > 0x044F && small != 0x0451) continue;
    const char32_t capital = small == 0x0451 ? 0x0401 : small - 0x20;
    const char32_t key = platform::latin_key_of_cyrillic(small);
    ASSERT_NE(key, 0u) << static_cast<int>(small);
    EXPECT_EQ(platform::latin_key_of_cyrillic(capital), key);
    EXPECT_EQ(cyrillic_at_key(static_cast<char>(key)), platform::unicode_to_cp866(capital))
        << static_cast<int>(small);
  }
  EXPECT_EQ(platform::latin_key_of_cyrillic(U'x'), 0u);
}

}  // namespace
