// A record journal entry as a writer puts it down (db/record_journal.h): what a writer killed
// between its entry and the end of its .DAT write leaves behind.
#pragma once

#include <cstdint>
#include <vector>

namespace db::testing {

inline std::vector<std::uint8_t> journal_entry(std::uint32_t offset, const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> e = {'Z', 'J', 'R', '1'};
  for (std::uint32_t v : {offset, static_cast<std::uint32_t>(bytes.size())})
    for (int i = 0; i < 4; ++i) e.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  e.insert(e.end(), bytes.begin(), bytes.end());
  std::uint32_t h = 2166136261u;
  for (std::uint8_t b : e) h = (h ^ b) * 16777619u;
  for (int i = 0; i < 4; ++i) e.push_back(static_cast<std::uint8_t>(h >> (8 * i)));
  return e;
}

}  // namespace db::testing
