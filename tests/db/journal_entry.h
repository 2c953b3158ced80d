// Record journal entries as writers put them down (db/journal_format.h), written out here by
// hand: what a writer killed between its entry and the end of its .DAT write leaves behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace db::testing {

namespace journal_bytes {

inline void put(std::vector<std::uint8_t>& e, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) e.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline std::vector<std::uint8_t> hashed(std::vector<std::uint8_t> e) {
  std::uint32_t h = 2166136261u;
  for (std::uint8_t b : e) h = (h ^ b) * 16777619u;
  put(e, h, 4);
  return e;
}

}  // namespace journal_bytes

// The entry of this build: the bytes written at `offset` of the .DAT named `dat` (records of
// `record_length` bytes) over the bytes it held there before.
inline std::vector<std::uint8_t> journal_entry(std::uint32_t offset, const std::vector<std::uint8_t>& bytes,
                                               const std::vector<std::uint8_t>& before, const std::string& dat,
                                               std::uint16_t record_length) {
  std::vector<std::uint8_t> e = {'Z', 'J', 'R', '2'};
  journal_bytes::put(e, offset, 4);
  journal_bytes::put(e, static_cast<std::uint32_t>(bytes.size()), 4);
  journal_bytes::put(e, record_length, 2);
  journal_bytes::put(e, static_cast<std::uint32_t>(before.size()), 4);
  journal_bytes::put(e, static_cast<std::uint32_t>(dat.size()), 1);
  e.insert(e.end(), dat.begin(), dat.end());
  e.insert(e.end(), before.begin(), before.end());
  e.insert(e.end(), bytes.begin(), bytes.end());
  return journal_bytes::hashed(e);
}

// The entry of the first builds, which names no file and keeps nothing of what it replaces.
inline std::vector<std::uint8_t> first_layout_entry(std::uint32_t offset, const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> e = {'Z', 'J', 'R', '1'};
  journal_bytes::put(e, offset, 4);
  journal_bytes::put(e, static_cast<std::uint32_t>(bytes.size()), 4);
  e.insert(e.end(), bytes.begin(), bytes.end());
  return journal_bytes::hashed(e);
}

}  // namespace db::testing
