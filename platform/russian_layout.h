// The Russian (ЙЦУКЕН) layout over the US (QWERTY) keys: which Cyrillic letter each key
// carries. One table for everything that takes a letter by its place on the keyboard,
// whichever layout is switched on: Alt+letter, the buttons of a box, a test's answer letters.
#pragma once

#include <cstdint>

namespace platform {

// The US character (lower case, unshifted) of the key that carries the Cyrillic letter c on
// the Russian layout (either case, Ё included); 0 for any other character.
char32_t latin_key_of_cyrillic(char32_t c);

// The Cyrillic capital letter (CP866) on the key of the US character c, shifted or not:
// "l" and "L" give "Д", "y" and "Y" give "Н", "," and "<" give "Б", "`" gives "Ё"; 0 when c
// is not on one of those keys.
std::uint8_t cyrillic_at_key(char c);

}  // namespace platform
