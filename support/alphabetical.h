// Alphabetical order of CP866 texts as a Russian reader expects it: letter case does not
// count and Ё stands with Е (ЕЛЬЦОВ, ЁЛКИН, ЕРМАКОВ), where the code page's order would put
// small letters after every capital and Ё (F0h) after Я.
#pragma once

#include <string>
#include <string_view>

#include "support/case.h"

namespace support {

// The letter as the order sees it: its capital, Ё (and ё) as Е.
constexpr unsigned char alphabetical_letter(char c) {
  constexpr unsigned char kCapitalYo = 0xF0, kCapitalYe = 0x85;
  const auto u = static_cast<unsigned char>(UPCASE_CHAR(c));
  return u == kCapitalYo ? kCapitalYe : u;
}

// -1, 0 or 1. Texts that read alike go by their codes (Е before Ё, capitals first), so the
// order is total and only equal texts compare equal; a proper prefix comes first.
int compare_alphabetical(std::string_view a, std::string_view b);

// The text in the letters the order sees: a text begins with a prefix, as a search by
// letters finds it, when its key begins with the prefix's key.
std::string alphabetical_key(std::string_view s);

}  // namespace support
