// Russian text in Windows-1251 for the tests, written out here by its plain rule (А..я at
// 0xC0..0xFF, Ё at 0xA8, ё at 0xB8), so that the program's own table is not what checks
// itself. A character outside that rule fails the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/cp866.h"

namespace test_text {

inline std::string cp1251(std::string_view utf8) {
  std::string out;
  while (!utf8.empty()) {
    char32_t c = 0;
    const std::size_t len = platform::decode_utf8(utf8, c);
    if (len == 0) {
      ADD_FAILURE() << "cut UTF-8";
      break;
    }
    if (c < 0x80)
      out += static_cast<char>(c);
    else if (c >= 0x0410 && c <= 0x044F)
      out += static_cast<char>(0xC0 + (c - 0x0410));
    else if (c == 0x0401)
      out += '\xA8';
    else if (c == 0x0451)
      out += '\xB8';
    else
      ADD_FAILURE() << "no Russian letter: U+" << std::hex << static_cast<unsigned>(c);
    utf8.remove_prefix(len);
  }
  return out;
}

}  // namespace test_text
