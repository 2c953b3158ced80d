/*
 * Translates between Cyrillic letters and US keys in both directions from one table indexed by
 * letter. Ё has its own constants because its code points lie outside the two runs of 32 letters.
 */
#include "platform/russian_layout.h"

#include <array>
#include <string_view>

#include "platform/cp866.h"

namespace platform {
namespace {

// The key of each capital А..Я (U+0410..U+042F) as its unshifted US character.
constexpr std::array<char, 32> kKeyOfLetter = {'f', ',', 'd', 'u', 'l', 't', ';', 'p',  'b', 'q', 'r',
                                               'k', 'v', 'y', 'j', 'g', 'h', 'c', 'n',  'e', 'a', '[',
                                               'w', 'x', 'i', 'o', ']', 's', 'm', '\'', '.', 'z'};
constexpr char kKeyOfYo = '`';
constexpr char32_t kCapitalA = 0x0410, kSmallA = 0x0430, kCapitalYo = 0x0401, kSmallYo = 0x0451;

// The unshifted character of a shifted US punctuation key; other characters as they are.
constexpr char unshifted(char c) {
  // The two strings pair up by position and must stay equally long: '{' is at 4 in the first, and
  // 4 in the second is '['.
  constexpr std::string_view kShifted = "<>:\"{}~", kUnshifted = ",.;'[]`";
  const std::size_t at = kShifted.find(c);
  if (at != std::string_view::npos) return kUnshifted[at];
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

char32_t latin_key_of_cyrillic(char32_t c) {
  // Д is U+0414, so index 4 gives 'l'.
  if (c >= kCapitalA && c < kCapitalA + 32) return static_cast<unsigned char>(kKeyOfLetter[c - kCapitalA]);
  if (c >= kSmallA && c < kSmallA + 32) return static_cast<unsigned char>(kKeyOfLetter[c - kSmallA]);
  if (c == kCapitalYo || c == kSmallYo) return static_cast<unsigned char>(kKeyOfYo);
  return 0;
}

std::uint8_t cyrillic_at_key(char c) {
  const char key = unshifted(c);
  if (key == kKeyOfYo) return static_cast<std::uint8_t>(unicode_to_cp866(kCapitalYo));
  // Searches the same table backwards, the index being the distance from А: 'L' becomes 'l', found
  // at 4, which gives U+0414, Д.
  for (std::size_t i = 0; i < kKeyOfLetter.size(); ++i)
    if (kKeyOfLetter[i] == key)
      return static_cast<std::uint8_t>(unicode_to_cp866(kCapitalA + static_cast<char32_t>(i)));
  return 0;
}

}  // namespace platform
