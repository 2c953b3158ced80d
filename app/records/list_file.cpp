#include "app/records/list_file.h"

#include <string_view>

#include "platform/cp866.h"

namespace app {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr char32_t kMalformed = 0xFFFD;

// TAB, VT and FF pass because parse_list_line turns them into spaces. Bytes from 0x80 up pass too,
// as the encoding is not yet known.
bool is_control(unsigned char b) { return (b < 0x20 && b != '\t' && b != '\v' && b != '\f') || b == 0x7F; }

// One character of UTF-8 at the start of s: its length, 0 for a sequence the text ends
// inside; malformed bytes, overlong forms, surrogates and values above U+10FFFF give one
// byte of kMalformed.
std::size_t next_char(std::string_view s, char32_t& cp) {
  const std::size_t len = platform::decode_utf8(s, cp);
  if (len == 0 || cp == kMalformed) return len;
  const bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    cp = kMalformed;
    return 1;
  }
  return len;
}

bool starts_with_bom(const std::vector<RawListLine>& lines) {
  return !lines.empty() && lines.front().number == 1 && std::string_view(lines.front().bytes).starts_with(kBom);
}

bool is_blank_line(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

ListEncoding list_encoding(const std::vector<RawListLine>& lines) {
  if (starts_with_bom(lines)) return ListEncoding::utf8;
  bool non_ascii = false;
  for (const RawListLine& line : lines) {
    std::string_view s = line.bytes;
    while (!s.empty()) {
      if (static_cast<unsigned char>(s.front()) < 0x80) {
        s.remove_prefix(1);
        continue;
      }
      char32_t cp = 0;
      const std::size_t len = next_char(s, cp);
      // A line cut where it was kept may end inside a character.
      if (len == 0) {
        if (line.cut) break;
        return ListEncoding::cp866;
      }
      if (cp == kMalformed) return ListEncoding::cp866;
      non_ascii = true;
      s.remove_prefix(len);
    }
  }
  return non_ascii ? ListEncoding::utf8 : ListEncoding::cp866;
}

ListFile decode_list(const std::vector<RawListLine>& lines) {
  ListFile file;
  for (std::size_t i = 0; i < lines.size(); ++i)
    for (const char c : lines[i].bytes)
      if (is_control(static_cast<unsigned char>(c))) {
        file.control_line = lines[i].number;
        file.control_byte = static_cast<std::uint8_t>(c);
        return file;
      }

  file.encoding = list_encoding(lines);
  file.lines.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ListLine out;
    out.number = lines[i].number;
    out.cut = lines[i].cut;
    std::string_view s = lines[i].bytes;
    if (i == 0 && file.encoding == ListEncoding::utf8 && starts_with_bom(lines)) s.remove_prefix(kBom.size());
    if (file.encoding == ListEncoding::cp866) {
      out.text = s;
    } else {
      out.text.reserve(s.size());
      while (!s.empty()) {
        char32_t cp = 0;
        std::size_t len = next_char(s, cp);
        if (len == 0) {
          if (out.cut) break;  // the cut fell inside the last character
          cp = kMalformed;
          len = s.size();
        }
        const int b = cp == kMalformed ? -1 : platform::unicode_to_cp866(cp);
        if (b < 0) {
          out.text += kForeignMark;
          if (out.first_foreign == 0) out.first_foreign = cp;
        } else {
          out.text += static_cast<char>(b);
        }
        s.remove_prefix(len);
      }
    }
    file.lines.push_back(std::move(out));
  }
  return file;
}

ListRead read_list_lines(support::DosFile& file, std::vector<RawListLine>& lines, int& error) {
  lines.clear();
  error = 0;
  std::size_t total = 0;
  int number = 0;
  std::string line;
  // Asks for one byte more than is kept: 1025 bytes returned mean a cut line, 1024 a whole one.
  while (file.read_line(line, kListLineKept + 1, error)) {
    // Blank lines are counted too, so that reported numbers match the file.
    ++number;
    if (is_blank_line(line)) continue;
    RawListLine raw;
    raw.number = number;
    raw.cut = line.size() > kListLineKept;
    if (raw.cut) line.resize(kListLineKept);
    total += line.size();
    if (total > kMaxListBytes || lines.size() == kMaxListLines) return ListRead::too_big;
    raw.bytes = std::move(line);
    lines.push_back(std::move(raw));
    line.clear();
  }
  // The loop ends both at the end of the file and on a read error; only the code tells them apart.
  return error == 0 ? ListRead::ok : ListRead::failed;
}

}  // namespace app
