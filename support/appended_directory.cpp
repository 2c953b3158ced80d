/*
 * Reads and writes the table that ends a container, working on bytes in memory. Reading starts
 * from the end: parse_container takes the count from the trailer, turns it into the table's start
 * with directory_offset and hands that range to parse_directory. Writing runs the other way,
 * encode_directory joining encoded entries and closing them with the trailer. Both directions
 * share the field offsets below, so a layout change has to suit decode_entry and encode_entry
 * alike.
 */
#include "support/appended_directory.h"

#include <algorithm>

#include "support/case.h"
#include "support/strings.h"

namespace support {
namespace {

// Entry fields.
constexpr std::size_t kNameAt = 1;
constexpr std::size_t kStartAt = 14;
constexpr std::size_t kSizeAt = 18;
constexpr std::size_t kTimeAt = 22;

std::uint32_t get32(const std::uint8_t* p) {
  // Each byte is widened before its shift: as a plain int, a top byte of F0h shifted by 24 would
  // run into the sign bit.
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

AppendedEntry decode_entry(const std::uint8_t* p) {
  AppendedEntry e;
  // The length byte can hold up to 255; cutting it to 12 keeps the name inside its field, which
  // ends just before the start offset at 14.
  const std::size_t length = std::min<std::size_t>(p[kNameAt], kEntryNameCapacity);
  e.name.assign(reinterpret_cast<const char*>(p + kNameAt + 1), length);
  e.start = get32(p + kStartAt);
  e.size = get32(p + kSizeAt);
  e.dos_time = get32(p + kTimeAt);
  return e;
}

}  // namespace

std::optional<std::uint16_t> trailer_count(std::span<const std::uint8_t, kTrailerBytes> trailer) {
  const std::uint16_t n = static_cast<std::uint16_t>(trailer[0] | trailer[1] << 8);
  if (get32(trailer.data() + 2) != kAppendedSignature || n == 0 || n > kMaxAppendedFiles) return std::nullopt;
  return n;
}

std::vector<AppendedEntry> parse_directory(std::span<const std::uint8_t> directory) {
  std::vector<AppendedEntry> entries;
  entries.reserve(directory.size() / kEntryBytes);
  // A range of 65 bytes gives entries at 0 and 30; the last 5 bytes fail the test and are dropped.
  for (std::size_t at = 0; at + kEntryBytes <= directory.size(); at += kEntryBytes)
    entries.push_back(decode_entry(directory.data() + at));
  return entries;
}

std::optional<std::uint64_t> directory_offset(std::uint64_t container_size, std::uint16_t n) {
  // The sum is 64-bit; 1000 entries make a tail of 30006 bytes. Comparing before subtracting keeps
  // a short container from wrapping to a huge offset.
  const std::uint64_t tail = kTrailerBytes + std::uint64_t{kEntryBytes} * n;
  if (container_size < tail) return std::nullopt;
  return container_size - tail;
}

std::optional<std::vector<AppendedEntry>> parse_container(std::span<const std::uint8_t> container) {
  if (container.size() < kTrailerBytes) return std::nullopt;
  const auto n = trailer_count(container.last<kTrailerBytes>());
  if (!n) return std::nullopt;
  const auto at = directory_offset(container.size(), *n);
  if (!at) return std::nullopt;
  return parse_directory(container.subspan(static_cast<std::size_t>(*at), kEntryBytes * *n));
}

std::array<std::uint8_t, kEntryBytes> encode_entry(const AppendedEntry& entry) {
  std::array<std::uint8_t, kEntryBytes> bytes{};
  const std::size_t length = std::min(entry.name.size(), kEntryNameCapacity);
  bytes[kNameAt] = static_cast<std::uint8_t>(length);
  std::copy_n(entry.name.begin(), length, bytes.begin() + kNameAt + 1);
  put32(bytes.data() + kStartAt, entry.start);
  put32(bytes.data() + kSizeAt, entry.size);
  put32(bytes.data() + kTimeAt, entry.dos_time);
  return bytes;
}

std::vector<std::uint8_t> encode_directory(std::span<const AppendedEntry> entries) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kEntryBytes * entries.size() + kTrailerBytes);
  for (const AppendedEntry& e : entries) {
    const auto entry = encode_entry(e);
    bytes.insert(bytes.end(), entry.begin(), entry.end());
  }
  const auto n = static_cast<std::uint16_t>(entries.size());
  bytes.push_back(static_cast<std::uint8_t>(n));
  bytes.push_back(static_cast<std::uint8_t>(n >> 8));
  // The pointer for the signature is taken after the resize, which may move the buffer.
  bytes.resize(bytes.size() + 4);
  put32(bytes.data() + bytes.size() - 4, kAppendedSignature);
  return bytes;
}

std::string entry_name_of(std::string_view path) {
  const std::string whole = trimmed(path);
  const std::size_t cut = whole.find_last_of("/\\");
  return upcased(
      trimmed(cut == std::string::npos ? std::string_view(whole) : std::string_view(whole).substr(cut + 1)));
}

std::size_t find_entry(std::span<const AppendedEntry> entries, std::string_view entry_name) {
  // Names are compared exactly, so the caller passes one already put through entry_name_of.
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].name == entry_name) return i + 1;
  return 0;
}

}  // namespace support
