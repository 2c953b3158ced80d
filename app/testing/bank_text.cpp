#include "app/testing/bank_text.h"

#include <cstdint>

#include "platform/cp866.h"

namespace app {
namespace {

char32_t decoded(TextEncoding encoding, std::string_view bytes, std::size_t& at) {
  const auto b = static_cast<std::uint8_t>(bytes[at]);
  if (b < 0x80 || encoding != TextEncoding::utf8) {
    ++at;
    if (encoding == TextEncoding::cp1251) return cp1251_to_unicode(b);
    return platform::cp866_to_unicode(b);
  }
  char32_t c = 0;
  const std::size_t n = platform::decode_utf8(bytes.substr(at), c);
  if (n == 0) {  // cut at the end of the text
    at = bytes.size();
    return U'\uFFFD';
  }
  at += n;
  return c;
}

// The plain form of a typographic sign CP866 lacks; 0 when it has none.
char plain_sign(char32_t c) {
  switch (c) {
    case U'«': case U'»': case U'„': case U'“': case U'”': return '"';
    case U'‘': case U'’': case U'‚': return '\'';
    case U'–': case U'—': case U'‑': case U'−': return '-';
    default: return 0;
  }
}

}  // namespace

BankText decode_bank_text(std::string_view bytes) {
  BankText text;
  const bool bom = bytes.starts_with(kUtf8Bom);
  if (bom) bytes.remove_prefix(kUtf8Bom.size());
  EncodingEvidence evidence;
  evidence.feed(std::span<const char>(bytes.data(), bytes.size()));
  evidence.end();
  // A bank is letters and signs from outside, with no pseudographics: weighed as names are,
  // so that a short bank, or one in capitals, in Windows-1251 is not read as CP866.
  text.encoding = evidence.decide(bom, TextKind::names);
  std::u32string line;
  std::size_t at = 0;
  bool open = false;  // a line has begun that no end has closed
  while (at < bytes.size()) {
    const char b = bytes[at];
    if (b == '\r' || b == '\n') {
      ++at;
      if (b == '\r' && at < bytes.size() && bytes[at] == '\n') ++at;
      text.lines.push_back(std::move(line));
      line.clear();
      open = false;
      continue;
    }
    const char32_t c = decoded(text.encoding, bytes, at);
    line.push_back(c == U'\t' ? U' ' : c);
    open = true;
  }
  if (open) text.lines.push_back(std::move(line));
  return text;
}

bool bank_to_cp866(std::u32string_view text, std::string& out, char32_t& missing) {
  out.clear();
  for (const char32_t c : text) {
    if (c == U'…') {
      out += "...";
      continue;
    }
    if (const char plain = plain_sign(c)) {
      out += plain;
      continue;
    }
    const int b = platform::unicode_to_cp866(c);
    if (b < 0x20 || c == U'\uFFFD') {
      missing = c;
      return false;
    }
    out += static_cast<char>(b);
  }
  return true;
}

std::string character_named(char32_t c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string code = "U+";
  for (int shift = c > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) code += kHex[(c >> shift) & 0xF];
  return code;
}

std::string bank_utf8(std::string_view cp866) { return platform::cp866_to_utf8(cp866); }

}  // namespace app
