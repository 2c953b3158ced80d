#include "app/records/import/list_file.h"

#include <string_view>

#include "app/testing/text_encoding.h"
#include "platform/cp866.h"

namespace app {
namespace {

constexpr char32_t kMalformed = 0xFFFD;

bool is_control(unsigned char b) { return (b < 0x20 && b != '\t' && b != '\v' && b != '\f') || b == 0x7F; }

bool starts_with_bom(const std::vector<RawListLine>& lines) {
  return !lines.empty() && lines.front().number == 1 &&
         std::string_view(lines.front().bytes).starts_with(kUtf8Bom);
}

bool is_blank_line(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

// The bytes of a line that are its text: the byte-order mark is none.
std::string_view line_text(const RawListLine& line, bool bom) {
  std::string_view s = line.bytes;
  if (bom && line.number == 1) s.remove_prefix(kUtf8Bom.size());
  return s;
}

// Whether a line's bytes are UTF-8: a line cut where it was kept may end inside a character.
bool utf8_line(std::string_view s, bool cut) {
  Utf8Check check;
  check.feed(s);
  if (cut)
    check.drop_cut_sequence();
  else
    check.end();
  return check.valid();
}

void mark_foreign(ListLine& out, char32_t cp) {
  out.text += kForeignMark;
  if (out.first_foreign == 0) out.first_foreign = cp;
}

// A line of a UTF-8 file in CP866. A line that is no UTF-8 keeps its ASCII; each other byte
// stands for a malformed character.
void convert_utf8_line(std::string_view s, bool valid, ListLine& out) {
  out.text.reserve(s.size());
  while (!s.empty()) {
    const auto b = static_cast<unsigned char>(s.front());
    char32_t cp = b;
    std::size_t len = 1;
    if (!valid && b >= 0x80) {
      cp = kMalformed;
    } else if (valid && b >= 0x80) {
      len = platform::decode_utf8(s, cp);
      if (len == 0) break;  // the cut of a long line fell inside its last character
    }
    const int c = cp == kMalformed ? -1 : platform::unicode_to_cp866(cp);
    if (c < 0)
      mark_foreign(out, cp);
    else
      out.text += static_cast<char>(c);
    s.remove_prefix(len);
  }
}

void convert_cp1251_line(std::string_view s, ListLine& out) {
  out.text.reserve(s.size());
  for (const char ch : s) {
    const auto b = static_cast<std::uint8_t>(ch);
    if (const int c = cp1251_to_cp866(b); c >= 0)
      out.text += static_cast<char>(c);
    else
      mark_foreign(out, cp1251_to_unicode(b));
  }
}

}  // namespace

TextEncoding list_encoding(const std::vector<RawListLine>& lines) {
  const bool bom = starts_with_bom(lines);
  EncodingEvidence evidence;
  for (const RawListLine& line : lines) {
    evidence.feed(line_text(line, bom));
    if (line.cut)
      evidence.drop_cut_sequence();
    else
      evidence.feed_ascii();  // the line's end
  }
  evidence.end();
  return evidence.decide(bom, TextKind::names);
}

ListFile decode_list(const std::vector<RawListLine>& lines) {
  ListFile file;
  for (const RawListLine& line : lines)
    for (const char c : line.bytes)
      if (is_control(static_cast<unsigned char>(c))) {
        file.control_line = line.number;
        file.control_byte = static_cast<std::uint8_t>(c);
        return file;
      }

  file.encoding = list_encoding(lines);
  const bool bom = starts_with_bom(lines);
  file.lines.reserve(lines.size());
  for (const RawListLine& line : lines) {
    ListLine out;
    out.number = line.number;
    out.cut = line.cut;
    const std::string_view s = line_text(line, bom);
    switch (file.encoding) {
      case TextEncoding::cp866: out.text = s; break;
      case TextEncoding::cp1251: convert_cp1251_line(s, out); break;
      case TextEncoding::utf8:
        out.malformed = !utf8_line(s, line.cut);
        convert_utf8_line(s, !out.malformed, out);
        break;
    }
    file.lines.push_back(std::move(out));
  }
  return file;
}

ListRead read_list_lines(support::DosFile& file, std::vector<RawListLine>& lines, int& error) {
  lines.clear();
  error = 0;
  file.limit_input(kMaxListBytes + 1);
  int number = 0;
  std::string line;
  while (file.read_line(line, kListLineKept + 1, error)) {
    ++number;
    if (is_blank_line(line)) continue;
    RawListLine raw;
    raw.number = number;
    raw.cut = line.size() > kListLineKept;
    if (raw.cut) line.resize(kListLineKept);
    if (lines.size() == kMaxListLines) return ListRead::too_big;
    raw.bytes = std::move(line);
    lines.push_back(std::move(raw));
    line.clear();
  }
  if (error != 0) return ListRead::failed;
  return file.input_limit_reached() ? ListRead::too_big : ListRead::ok;
}

}  // namespace app
