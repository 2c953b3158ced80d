// The table of files appended to a program file: the bytes after the executable image, read
// by the program at start-up (appended_files.h) and written by the packer (tools/zulpack).
//
// The container ends with (integers little-endian):
//   end - 6 - 30 * n   the directory: n entries of 30 bytes
//   end - 6            n, 16-bit, 1 .. 1000
//   end - 4            the signature, bytes 0F F0 0F F0 (the 32-bit value F00FF00F)
// Entry of the directory:
//   0   1   open flag: 0 in the file (the program keeps no such flag)
//   1  13   name with extension: a length byte and up to 12 characters, in capitals
//  14   4   offset of the file's first byte from the start of the container
//  18   4   size of the file in bytes
//  22   4   DOS time (low word) and date (high word) of the file
//  26   4   current position: 0 in the file
// A wrong signature or a count outside 1 .. 1000 means the program file carries no files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace support {

inline constexpr std::uint32_t kAppendedSignature = 0xF00FF00F;
inline constexpr std::size_t kTrailerBytes = 6;
inline constexpr std::size_t kEntryBytes = 30;
inline constexpr std::uint16_t kMaxAppendedFiles = 1000;
inline constexpr std::size_t kEntryNameCapacity = 12;

struct AppendedEntry {
  std::string name;  // CP866 capitals, at most kEntryNameCapacity characters
  std::uint32_t start = 0;
  std::uint32_t size = 0;
  std::uint32_t dos_time = 0;  // the date in the high word, as platform::file_time gives it
  bool operator==(const AppendedEntry&) const = default;
};

// The number of entries a container's last 6 bytes announce; nothing when they are not a
// trailer (wrong signature, a count of 0 or above 1000).
std::optional<std::uint16_t> trailer_count(std::span<const std::uint8_t, kTrailerBytes> trailer);

// The entries of a directory of 30-byte entries (a trailing part of an entry is left out).
// A stored name length above 12 is cut to 12.
std::vector<AppendedEntry> parse_directory(std::span<const std::uint8_t> directory);

// Where the directory of n entries starts in a container of `container_size` bytes; nothing
// when the container is too short to hold it and the trailer.
std::optional<std::uint64_t> directory_offset(std::uint64_t container_size, std::uint16_t n);

// The entries of a whole container held in memory: nothing when it carries no trailer or is
// too short for its directory. The reading road of the program, on bytes.
std::optional<std::vector<AppendedEntry>> parse_container(std::span<const std::uint8_t> container);

// The 30 bytes of an entry (flag and position 0; a name longer than 12 is cut).
std::array<std::uint8_t, kEntryBytes> encode_entry(const AppendedEntry& entry);
// The directory and the trailer that end a container with these entries (1 .. 1000 of them).
std::vector<std::uint8_t> encode_directory(std::span<const AppendedEntry> entries);

// The name part of a path (after its last "/" or "\"), as the directory keeps names:
// capitals, blanks trimmed.
std::string entry_name_of(std::string_view path);
// The number (1-based) of the first entry of that name; 0 when none has it.
std::size_t find_entry(std::span<const AppendedEntry> entries, std::string_view entry_name);

}  // namespace support
