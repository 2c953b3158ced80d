// The bytes of a record journal entry (record_journal.h), and the rule that says whether an
// entry found in a journal may be written to the .DAT beside it.
//
// Entry (little-endian):
//   0  4 bytes  "ZJR2"
//   4  u32      offset of the bytes in the .DAT
//   8  u32      n, the number of bytes written (1..kMaxEntryBytes)
//  12  u16      the .DAT's record length
//  14  u32      m, the bytes the .DAT held there before the write (m <= n; fewer where the
//               file ended before offset + n)
//  18  u8       k, then k bytes: the .DAT's name without its directory
//  19+k m bytes the bytes before the write
//   .. n bytes  the bytes written
//   .. u32      FNV-1a hash of everything before it (an entry cut short by a kill fails it)
//
// An entry of the first layout, "ZJR1" (offset, n, the bytes written, the hash), is read too:
// it names no file and keeps nothing of what the write replaced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace db::journal {

// The most bytes an entry carries (a record of the longest descriptor fits many times).
inline constexpr std::size_t kMaxEntryBytes = 0xFFFFF;

struct Entry {
  int layout = 2;  // 1: "ZJR1", which names no file and keeps no bytes before
  std::uint64_t offset = 0;
  std::uint16_t record_length = 0;  // layout 2
  std::string dat_name;             // layout 2: without its directory
  std::vector<std::uint8_t> before;  // layout 2: what the .DAT held at offset (m bytes)
  std::vector<std::uint8_t> bytes;   // what the write puts there (n bytes)
};

// The entry's bytes (layout 2).
std::vector<std::uint8_t> encode(const Entry& e);
// An entry read from a journal: nothing when it is not whole (cut short, or not an entry).
std::optional<Entry> parse(std::span<const std::uint8_t> bytes);

// The .DAT as it is now, where an entry would write: its size, its record length, its name
// (without the directory), the bytes it holds from the entry's offset on (as many as the
// entry writes, fewer where the file ends) and the page size of the system.
struct DatView {
  std::uint64_t size = 0;
  std::uint16_t record_length = 0;
  std::string_view name;
  std::span<const std::uint8_t> at_place;
  std::size_t page = 4096;
};

enum class Verdict {
  replay,   // the entry is a write under way on this file: written again, it finishes it
  foreign,  // it was made for another file, or over bytes the file no longer holds
  far,      // it points past the end of the file
};

// Whether the entry may be written to the .DAT. It must lie within the file (from an offset
// no further than the file's end) and within one record's place. An entry of layout 2 must
// name this file and its record length, and each byte the file holds there must be the byte
// before the write or the byte written (a write cut short anywhere, or its pages reaching the
// disk in any order; past the old end of the file an unwritten byte reads 0). An entry of
// layout 1 is taken only where the file already holds its bytes up to the first page boundary
// inside them: the write was under way, cut short between its pages.
Verdict judge(const Entry& e, const DatView& dat);

// The name of a file without its directory ("/" or "\" separated).
std::string_view base_name(std::string_view path);

}  // namespace db::journal
