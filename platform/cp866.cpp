/*
 * Converts between CP866 bytes and UTF-8, one code point at a time. Going out, a byte is looked up
 * in the table and encoded; coming in, one sequence is decoded, mapped back to a byte and dropped
 * from the front of the input. Neither string conversion reports an error: a character without a
 * CP866 byte, or a malformed sequence, shows up as the replacement character.
 */
#include "platform/cp866.h"

namespace platform {

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // U+0416 has 0x10 above its low six bits and 0x16 in them, so it becomes D0 96.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::size_t decode_utf8(std::string_view s, char32_t& cp) {
  if (s.empty()) return 0;
  const auto c = static_cast<unsigned char>(s[0]);
  std::size_t len;
  char32_t value;
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  if ((c & 0xE0) == 0xC0) {
    len = 2;
    value = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3;
    value = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4;
    value = c & 0x07;
  } else {
    cp = 0xFFFD;
    return 1;
  }
  for (std::size_t k = 1; k < len; ++k) {
    if (k >= s.size()) return 0;  // incomplete: more bytes may come
    const auto cc = static_cast<unsigned char>(s[k]);
    if ((cc & 0xC0) != 0x80) {
      // One byte is consumed, so the byte that broke the sequence is decoded afresh: D0 41 gives
      // U+FFFD and then "A".
      cp = 0xFFFD;
      return 1;
    }
    value = (value << 6) | (cc & 0x3F);
  }
  cp = value;
  return len;
}

std::string cp866_to_utf8(std::string_view cp866) {
  std::string out;
  out.reserve(cp866.size() * 2);
  for (char c : cp866) append_utf8(out, cp866_to_unicode(static_cast<std::uint8_t>(c)));
  return out;
}

std::string utf8_to_cp866(std::string_view utf8, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    char32_t cp;
    std::size_t len = decode_utf8(utf8, cp);
    if (len == 0) {
      out += replacement;
      break;
    }  // truncated sequence at the end
    int b = unicode_to_cp866(cp);
    out += b < 0 ? replacement : static_cast<char>(b);
    utf8.remove_prefix(len);
  }
  return out;
}

}  // namespace platform
