// The student list file of the import as lines of CP866 text, whatever its encoding.
//
// The encoding of a list file, UTF-8 (a spreadsheet's or a present-day editor's file),
// Windows-1251 (a Windows editor's) or CP866 (read byte for byte as before), is decided on
// all its lines together as for every text from outside, the text being names
// (text_encoding.h: one name, or names in capitals, is evidence enough); each line is then
// read in it. A character CP866 lacks becomes kForeignMark, so that the line reports it
// instead of storing a mangled name; a line of a UTF-8 file that is no UTF-8 (a malformed
// byte) is no text at all, and is refused whole.
//
// A list is text: a line holding a control byte other than TAB, VT or FF (a NUL, say) shows
// that the file is something else, and no line of it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/testing/text_encoding.h"
#include "support/file_access.h"

namespace app {

// Bytes of a line kept when it is read: enough for any line the import reads (255
// characters, in UTF-8 up to two bytes each) and a look past them; the rest is skipped.
inline constexpr std::size_t kListLineKept = 1024;
// The most a list file may hold, in bytes and in lines that are not blank: far beyond a
// list of 1000 students, and little enough to keep in memory and to read at once.
inline constexpr int kMaxListMegabytes = 8;
inline constexpr std::size_t kMaxListBytes = std::size_t{kMaxListMegabytes} << 20;
inline constexpr std::size_t kMaxListLines = 100'000;
// Stands in the CP866 text for a character the file has and CP866 lacks. Files holding the
// byte itself are no lists (see above), so the mark is never the file's own.
inline constexpr char kForeignMark = '\x01';

// A line as the file gave it; cut: it was longer than kListLineKept.
struct RawListLine {
  int number = 0;  // from 1, in the file
  std::string bytes;
  bool cut = false;
};

// A line as CP866 text.
struct ListLine {
  int number = 0;              // from 1, in the file
  std::string text;            // CP866, kForeignMark for each character CP866 lacks
  bool cut = false;            // longer than kListLineKept bytes in the file
  bool malformed = false;      // not text in the file's encoding: never read
  char32_t first_foreign = 0;  // the first character CP866 lacks (U+FFFD: a malformed byte)
};

struct ListFile {
  TextEncoding encoding = TextEncoding::cp866;
  std::vector<ListLine> lines;  // empty when the file is no list
  int control_line = 0;         // the first line with a control byte (0: none)
  std::uint8_t control_byte = 0;
};

// The encoding of the lines (the byte-order mark counts only at the start of the first).
TextEncoding list_encoding(const std::vector<RawListLine>& lines);

// The lines as CP866 text in their encoding; none when one holds a control byte.
ListFile decode_list(const std::vector<RawListLine>& lines);

enum class ListRead : std::uint8_t { ok, too_big, failed };

// Reads the lines of a text file opened for input (up to its end or a Ctrl-Z), leaving out
// the blank ones (spaces and tabs only); too_big when the file holds more than kMaxListBytes
// (it is read no further, so a file without end cannot hold the reader) or the lines pass
// kMaxListLines, failed on a read error (code in `error`).
ListRead read_list_lines(support::DosFile& file, std::vector<RawListLine>& lines, int& error);

}  // namespace app
