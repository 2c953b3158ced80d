#include "app/testing/question_encoding.h"

#include <array>
#include <bit>
#include <cstring>

#include "platform/cp866.h"

namespace app {

namespace {

bool continuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// Counts the lines of a question as split_question ends them (CR LF, LF, a lone CR).
class LineCount {
 public:
  void take(std::uint8_t b) {
    line_ += (b == '\r') | ((b == '\n') & !after_cr_);
    after_cr_ = b == '\r';
  }
  // Bytes that end no line.
  void text() { after_cr_ = false; }
  int line() const { return line_; }

 private:
  int line_ = 1;
  bool after_cr_ = false;
};

// The CP866 byte of each code point below U+0800 (Russian text among them), or -1.
constexpr auto kTwoByteCp866 = [] {
  std::array<std::int16_t, 0x800> table{};
  table.fill(-1);
  for (std::int16_t b = 0; b < 0x80; ++b) table[static_cast<std::size_t>(b)] = b;
  for (std::int16_t b = 0x80; b <= 0xFF; ++b)
    if (const char16_t cp = platform::kCp866High[static_cast<std::size_t>(b - 0x80)]; cp < table.size())
      table[cp] = b;
  return table;
}();

}  // namespace

HeldQuestion hold_utf8_question(std::span<char> bytes) {
  HeldQuestion held;
  char* out = bytes.data();
  const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t w = 0;
  LineCount lines;
  // The text only shrinks (w <= r), so each byte is read before its place is written.
  for (std::size_t r = 0; r < n;) {
    // Four two-byte characters at once (a Russian word), looked up independently.
    if constexpr (std::endian::native == std::endian::little) {
      if (n - r >= 8) {
        std::uint64_t word;
        std::memcpy(&word, in + r, 8);
        // Bytes 0, 2, 4, 6 are 110xxxxx but not C0 or C1 (bits 4..1 not all 0); bytes 1, 3,
        // 5, 7 are 10xxxxxx.
        constexpr std::uint64_t kLeadBit7 = 0x0080008000800080ull;
        const bool pairs =
            (word & 0xC0E0C0E0C0E0C0E0ull) == 0x80C080C080C080C0ull &&
            (((word & 0x001E001E001E001Eull) + 0x007E007E007E007Eull) & kLeadBit7) == kLeadBit7;
        if (pairs) {
          auto at = [word](int k) {
            const auto pair = static_cast<std::uint32_t>(word >> (16 * k));
            return static_cast<std::int32_t>(kTwoByteCp866[((pair & 0x1Fu) << 6) | ((pair >> 8) & 0x3Fu)]);
          };
          const std::int32_t c0 = at(0), c1 = at(1), c2 = at(2), c3 = at(3);
          if ((c0 | c1 | c2 | c3) >= 0) {
            const auto four = static_cast<std::uint32_t>(c0 | (c1 << 8) | (c2 << 16) | (c3 << 24));
            std::memcpy(out + w, &four, 4);
            w += 4;
            r += 8;
            lines.text();
            continue;
          }
        }
      }
    }
    const std::uint8_t b = in[r];
    if (b < 0x80) {
      lines.take(b);
      out[w++] = static_cast<char>(b);
      ++r;
      continue;
    }
    lines.text();
    char32_t cp;
    std::size_t len;
    if (b >= 0xC2 && b <= 0xDF && r + 1 < n && continuation(in[r + 1])) {
      cp = (static_cast<char32_t>(b & 0x1F) << 6) | (in[r + 1] & 0x3F);
      len = 2;
    } else {
      len = platform::decode_utf8(std::string_view(bytes.data() + r, n - r), cp);
      if (len == 0) len = 1;  // cut at the end of the question
      // An overlong form is no character either.
      if (len == 1 || cp < (len == 2 ? 0x80u : len == 3 ? 0x800u : 0x10000u)) cp = 0xFFFD;
    }
    const int c = cp < kTwoByteCp866.size() ? kTwoByteCp866[cp]
                  : cp == 0xFFFD            ? -1
                                            : platform::unicode_to_cp866(cp);
    if (c < 0 && held.foreign_line == 0) {
      held.foreign_line = lines.line();
      held.foreign_char = cp;
    }
    out[w++] = c < 0 ? '?' : static_cast<char>(c);
    r += len;
  }
  held.size = w;
  return held;
}

HeldQuestion hold_cp1251_question(std::span<char> bytes) {
  HeldQuestion held{.size = bytes.size()};
  LineCount lines;
  for (char& c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b < 0x80) {
      lines.take(b);
      continue;
    }
    lines.text();
    const int converted = cp1251_to_cp866(b);
    if (converted < 0 && held.foreign_line == 0) {
      held.foreign_line = lines.line();
      held.foreign_char = cp1251_to_unicode(b);
    }
    c = converted < 0 ? '?' : static_cast<char>(converted);
  }
  return held;
}

HeldQuestion hold_question(TextEncoding encoding, std::span<char> bytes) {
  switch (encoding) {
    case TextEncoding::utf8: return hold_utf8_question(bytes);
    case TextEncoding::cp1251: return hold_cp1251_question(bytes);
    case TextEncoding::cp866: break;
  }
  return HeldQuestion{.size = bytes.size()};
}

}  // namespace app
