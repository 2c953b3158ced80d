// CP866, the program's one internal code page, and its conversions to and from Unicode.
//
// Text inside the program is CP866 bytes in std::string. UTF-8 exists only at the edges
// (terminal, environment, host file names, reports). Russian literals in the source are
// written in UTF-8 and converted at compile time: "ОШИБКА"_cp is a std::string_view of
// CP866 bytes; a literal holding a character CP866 lacks does not compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

// Unicode code points of CP866 bytes 0x80..0xFF (the same table as iconv's CP866).
inline constexpr std::array<char16_t, 128> kCp866High = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C,
    0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429,
    0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436,
    0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407,
    0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// The PC screen glyphs of bytes 0x00..0x1F (0x00 shows as a blank); 0x7F shows as U+2302.
inline constexpr std::array<char16_t, 32> kCp866ControlGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
inline constexpr char16_t kCp866DeleteGlyph = 0x2302;

// Code point of a CP866 byte as text: control bytes stay control characters.
constexpr char32_t cp866_to_unicode(std::uint8_t b) {
  return b < 0x80 ? char32_t{b} : char32_t{kCp866High[b - 0x80]};
}

// Code point shown for a CP866 byte in a screen cell: control bytes as the PC glyphs.
constexpr char32_t cp866_screen_glyph(std::uint8_t b) {
  if (b < 0x20) return kCp866ControlGlyphs[b];
  if (b == 0x7F) return kCp866DeleteGlyph;
  return cp866_to_unicode(b);
}

// CP866 byte of a code point, or -1 when CP866 has none. The screen glyphs of control
// bytes map back to those bytes only when `glyphs` is set (keyboard input never needs it).
constexpr int unicode_to_cp866(char32_t cp, bool glyphs = false) {
  if (cp < 0x80) return static_cast<int>(cp);
  // The Russian letters, which most text is made of, are looked up directly.
  if (cp >= 0x0410 && cp <= 0x043F) return 0x80 + static_cast<int>(cp - 0x0410);
  if (cp >= 0x0440 && cp <= 0x044F) return 0xE0 + static_cast<int>(cp - 0x0440);
  if (cp == 0x0401) return 0xF0;
  if (cp == 0x0451) return 0xF1;
  for (int i = 0; i < 128; ++i)
    if (kCp866High[i] == cp) return 0x80 + i;
  if (glyphs) {
    for (int i = 1; i < 32; ++i)
      if (kCp866ControlGlyphs[i] == cp) return i;
    if (cp == kCp866DeleteGlyph) return 0x7F;
  }
  return -1;
}

// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, char32_t cp);

// Decodes one UTF-8 sequence at the start of s. Returns its length (0 when s is empty or
// holds an incomplete sequence, which may still be completed) and the code point;
// a malformed byte counts as one byte of U+FFFD.
std::size_t decode_utf8(std::string_view s, char32_t& cp);

std::string cp866_to_utf8(std::string_view cp866);
// Characters CP866 lacks become `replacement`.
std::string utf8_to_cp866(std::string_view utf8, char replacement = '?');

namespace detail {

// Count of code points in UTF-8 bytes.
template <std::size_t N>
constexpr std::size_t utf8_length(const std::array<char, N>& s) {
  std::size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// The CP866 bytes of UTF-8 text, NUL-terminated. Used only to initialise the constexpr
// variable below, which forces compile-time evaluation: a character CP866 lacks throws and so
// makes the literal a compile error.
template <std::size_t M, std::size_t N>
constexpr std::array<char, M + 1> utf8_to_cp866_array(const std::array<char, N>& s) {
  std::array<char, M + 1> out{};
  std::size_t o = 0;
  for (std::size_t i = 0; i < N;) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    std::size_t len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else {
      cp = c & 0x07;
      len = 4;
    }
    for (std::size_t k = 1; k < len && i + k < N; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    int b = unicode_to_cp866(cp);
    if (b < 0) throw "character not in CP866";
    out[o++] = static_cast<char>(b);
    i += len;
  }
  return out;
}

template <char... Cs>
inline constexpr std::array<char, sizeof...(Cs)> kUtf8Bytes{Cs...};
template <char... Cs>
inline constexpr auto kCp866Bytes = utf8_to_cp866_array<utf8_length(kUtf8Bytes<Cs...>)>(kUtf8Bytes<Cs...>);

}  // namespace detail

namespace literals {
// "Текст"_cp: the CP866 bytes of a UTF-8 source literal, with static storage.
// A literal operator template over the characters (a GNU extension that gcc and clang share):
// the standard form over a class-type template argument crashes clang 14.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
#else
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
template <class Char, Char... Cs>
constexpr std::string_view operator""_cp() {
  static_assert(std::is_same_v<Char, char>, "_cp takes narrow (UTF-8) literals");
  return {detail::kCp866Bytes<Cs...>.data(), detail::kCp866Bytes<Cs...>.size() - 1};
}
#if defined(__clang__)
#pragma clang diagnostic pop
#else
#pragma GCC diagnostic pop
#endif
}  // namespace literals

}  // namespace platform

// The one name made global: "..."_cp is written in every folder.
using platform::literals::operator""_cp;
