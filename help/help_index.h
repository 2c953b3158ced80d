// The help file "HLP-файл" as data: its index (base name + ".frt") and the articles of its
// text (base name + ".txt"). Pure functions over bytes; opening the files, the error boxes
// and the help window belong to the help viewer.
//
// Index: fixed 140-byte records, one per article, in article order:
//   offset   0, 51 bytes: article name, length byte + up to 50 CP866 characters
//   offset  51,  4 bytes: start of the article in the text file, byte offset (LE)
//   offset  55, 80 bytes: caption, length byte + up to 79 characters (not displayed)
//   offset 135,  1 byte : kind (not used)
//   offset 136,  2 bytes: length of the article in bytes (LE)
//   offset 138,  2 bytes: reserved
// Text: CP866, lines end with CR LF. An article is the byte range [start, start + length):
// line 1 is skipped, line 2 is the window title, then the text; at most 160 lines counting
// the title. A link inside a line is "@@" + target article name + "##".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace help {

inline constexpr std::size_t kRecordSize = 140;
inline constexpr std::size_t kNameOffset = 0;
inline constexpr std::size_t kNameCapacity = 50;
inline constexpr std::size_t kStartOffset = 51;
inline constexpr std::size_t kCaptionOffset = 55;
inline constexpr std::size_t kCaptionCapacity = 79;
inline constexpr std::size_t kKindOffset = 135;
inline constexpr std::size_t kLengthOffset = 136;
inline constexpr std::size_t kReservedOffset = 138;

inline constexpr std::size_t kMaxArticleLines = 160;  // title included
inline constexpr std::size_t kShownLineLength = 79;   // longer lines are cut when shown
inline constexpr std::string_view kLinkOpen = "@@";
inline constexpr std::string_view kLinkClose = "##";

struct IndexRecord {
  std::string name;  // CP866, at most kNameCapacity characters
  std::uint32_t start = 0;
  std::string caption;  // CP866, at most kCaptionCapacity characters
  std::uint8_t kind = 0;
  std::uint16_t length = 0;
  std::uint16_t reserved = 0;

  bool operator==(const IndexRecord&) const = default;
};

struct Index {
  std::vector<IndexRecord> records;  // in file order
  // Bytes after the last whole record; they form no record (a typed file ignores them).
  std::size_t stray_bytes = 0;
};

// Decodes one record from exactly kRecordSize bytes. A length byte above a field's capacity
// is read as the capacity, so a damaged record never reaches into its neighbour fields.
IndexRecord decode_record(std::string_view bytes);
// The kRecordSize bytes of a record; name and caption are cut to their capacity, unused
// bytes of the string fields are zero.
std::array<char, kRecordSize> encode_record(const IndexRecord& record);

// Reads a whole index file. Any byte string is accepted: an empty file gives no records.
Index parse_index(std::string_view file);

// The first record whose name equals `name` compared in capitals (support::UPCASE_CHAR),
// or nullptr.
const IndexRecord* find_article(const Index& index, std::string_view name);

// True when the record's byte range lies inside a text file of `text_size` bytes.
bool range_within(const IndexRecord& record, std::uint64_t text_size);

// An article split into its lines: lines[0] is the title, the rest is the text.
struct ArticleLines {
  enum class Status { ok, no_title, too_many_lines };
  Status status = Status::ok;
  std::vector<std::string> lines;  // each cut to kShownLineLength
  std::size_t longest = 0;         // the greatest length among lines (title included)
  std::size_t text_lines() const { return lines.empty() ? 0 : lines.size() - 1; }
};
// Splits an article's bytes: line 1 is skipped, every CR ends a line and the LF after it is
// skipped; characters after the last CR form a last line. Stops with too_many_lines when a
// line would be number kMaxArticleLines + 1, and with no_title when nothing follows line 1.
ArticleLines split_article(std::string_view bytes);

// A link of a line: the target's name and its place, 1-based columns: `start` is the column
// after "@@", `end` the column of "##" (the name occupies start .. end - 1).
struct Link {
  std::string target;  // cut to kNameCapacity
  std::size_t start = 0;
  std::size_t end = 0;

  bool operator==(const Link&) const = default;
};
// The links of one line, left to right. An "@@" without a later "##" starts no link.
std::vector<Link> find_links(std::string_view line);
// The line as shown: every "@@" and "##" becomes two blanks.
std::string shown_line(std::string_view line);

}  // namespace help
