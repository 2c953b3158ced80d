/*
 * Converts help data between raw bytes and records, lines and links, without touching files or the
 * screen. parse_index cuts an index into records with decode_record, and find_article and
 * range_within let a caller pick one and check it against the text size. split_article then makes
 * lines that still hold their link marks; find_links and shown_line each read those marks. The
 * small byte helpers do no bounds checks of their own, so their callers must ensure enough bytes.
 */
#include "help/help_index.h"

#include "support/case.h"

#include <algorithm>
#include <cstring>

namespace help {

namespace {

// Each byte goes through uint8_t first, because a negative char would otherwise spread its sign
// over the higher bits. The bytes 10 27 00 00 (hex) give 10000.
std::uint32_t get_u32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at])) |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

std::uint16_t get_u16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1])
                                                                           << 8);
}

// With capacity 50, a length byte of 200 yields 50 characters, ending at the field's last byte.
std::string get_short_string(std::string_view b, std::size_t at, std::size_t capacity) {
  const std::size_t n = std::min<std::size_t>(static_cast<std::uint8_t>(b[at]), capacity);
  return std::string(b.substr(at + 1, n));
}

// Bytes after the text are left untouched; their zeros come from encode_record's initialised
// array.
void put_short_string(char* out, std::string_view s, std::size_t capacity) {
  const std::size_t n = std::min(s.size(), capacity);
  out[0] = static_cast<char>(n);
  std::memcpy(out + 1, s.data(), n);
}

}  // namespace

IndexRecord decode_record(std::string_view bytes) {
  IndexRecord r;
  // This one check covers all the reads below, as the last field ends at 138 + 2 = 140. Shorter
  // input gives a default record.
  if (bytes.size() < kRecordSize) return r;
  r.name = get_short_string(bytes, kNameOffset, kNameCapacity);
  r.start = get_u32(bytes, kStartOffset);
  r.caption = get_short_string(bytes, kCaptionOffset, kCaptionCapacity);
  r.kind = static_cast<std::uint8_t>(bytes[kKindOffset]);
  r.length = get_u16(bytes, kLengthOffset);
  r.reserved = get_u16(bytes, kReservedOffset);
  return r;
}

std::array<char, kRecordSize> encode_record(const IndexRecord& record) {
  std::array<char, kRecordSize> out{};
  put_short_string(out.data() + kNameOffset, record.name, kNameCapacity);
  for (int i = 0; i < 4; ++i) out[kStartOffset + i] = static_cast<char>(record.start >> (8 * i));
  put_short_string(out.data() + kCaptionOffset, record.caption, kCaptionCapacity);
  out[kKindOffset] = static_cast<char>(record.kind);
  out[kLengthOffset] = static_cast<char>(record.length);
  out[kLengthOffset + 1] = static_cast<char>(record.length >> 8);
  out[kReservedOffset] = static_cast<char>(record.reserved);
  out[kReservedOffset + 1] = static_cast<char>(record.reserved >> 8);
  return out;
}

Index parse_index(std::string_view file) {
  Index index;
  // A file of 300 bytes gives 2 records and 20 stray bytes.
  const std::size_t n = file.size() / kRecordSize;
  index.records.reserve(n);
  for (std::size_t i = 0; i < n; ++i)
    index.records.push_back(decode_record(file.substr(i * kRecordSize, kRecordSize)));
  index.stray_bytes = file.size() % kRecordSize;
  return index;
}

// With duplicate names the earliest record wins. The pointer is valid only while index.records is
// unchanged.
const IndexRecord* find_article(const Index& index, std::string_view name) {
  for (const IndexRecord& r : index.records)
    if (support::equal_ignoring_case(r.name, name)) return &r;
  return nullptr;
}

bool range_within(const IndexRecord& record, std::uint64_t text_size) {
  // Widened before adding, since a start near the 32-bit limit would wrap to a small sum and pass.
  // An article ending exactly at the end of the file fits.
  return std::uint64_t{record.start} + record.length <= text_size;
}

ArticleLines split_article(std::string_view bytes) {
  ArticleLines a;
  const std::size_t first_cr = bytes.find('\r');
  if (first_cr == std::string_view::npos) {
    a.status = ArticleLines::Status::no_title;
    return a;
  }
  std::size_t pos = first_cr + 1;
  if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
  while (pos < bytes.size()) {
    std::size_t cr = bytes.find('\r', pos);
    const std::size_t end = cr == std::string_view::npos ? bytes.size() : cr;
    // Tested only when another line begins, so 160 lines ending in a CR still pass.
    if (a.lines.size() == kMaxArticleLines) {
      a.status = ArticleLines::Status::too_many_lines;
      return a;
    }
    // The cut comes before measuring, so longest never exceeds kShownLineLength.
    std::string line(bytes.substr(pos, std::min(end - pos, kShownLineLength)));
    a.longest = std::max(a.longest, line.size());
    a.lines.push_back(std::move(line));
    if (cr == std::string_view::npos) break;
    pos = cr + 1;
    if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
  if (a.lines.empty()) a.status = ArticleLines::Status::no_title;
  return a;
}

// In "See @@Menu##" the marks are at indexes 4 and 10, so start is 7 and end is 11. The columns
// come from the uncut line, even when the target name is shortened.
std::vector<Link> find_links(std::string_view line) {
  std::vector<Link> links;
  std::size_t from = 0;
  for (;;) {
    const std::size_t open = line.find(kLinkOpen, from);
    if (open == std::string_view::npos) break;
    const std::size_t name = open + kLinkOpen.size();
    const std::size_t close = line.find(kLinkClose, name);
    if (close == std::string_view::npos) break;
    links.push_back(
        Link{std::string(line.substr(name, std::min(close - name, kNameCapacity))), name + 1, close + 1});
    // Searching resumes after the closing mark, so links never overlap.
    from = close + kLinkClose.size();
  }
  return links;
}

// Blanks replace the marks one for one, so the columns from find_links also fit the shown line.
std::string shown_line(std::string_view line) {
  std::string out(line);
  // Written as i + 1 < size because size - 1 would wrap around for an empty line.
  for (std::size_t i = 0; i + 1 < out.size();) {
    const std::string_view pair(out.data() + i, 2);
    if (pair == kLinkOpen || pair == kLinkClose) {
      out[i] = out[i + 1] = ' ';
      i += 2;
    } else {
      ++i;
    }
  }
  return out;
}

}  // namespace help
