// Heap strings and string tables: variable-length texts kept in exact-size memory areas
// (menu items, box lines, key-bar labels, help lines, text blocks).
//
// A heap string is an area of exactly length + 1 bytes (length byte, characters) taken
// under "дин. строки"; no area means the empty string. A string table has entries 1..n and
// a header area of (n + 1) references taken under "TBP"; a fixed table holds n strings of
// `capacity` characters allocated at once (under "TBP"), a table of heap strings starts
// with every entry empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/memory.h"

namespace support {

class DynStr {
 public:
  DynStr() = default;
  DynStr(DynStr&&) noexcept = default;
  DynStr& operator=(DynStr&&) noexcept = default;

  std::string_view view() const;
  std::string str() const { return std::string(view()); }
  bool empty() const { return area_.empty(); }

 private:
  friend void SET_DSTR(DynStr& ref, std::string_view s);
  friend void FREE_DSTR(DynStr& ref);
  Area area_;
};

// Releases the old string and stores s (at most 255 characters) in a new exact-size area.
void SET_DSTR(DynStr& ref, std::string_view s);
// Releases the string; the reference becomes empty.
void FREE_DSTR(DynStr& ref);

class StringTable {
 public:
  StringTable() = default;
  StringTable(StringTable&&) noexcept = default;
  StringTable& operator=(StringTable&&) noexcept = default;

  int count() const { return count_; }
  // Capacity of each string; 0 for a table of heap strings.
  int capacity() const { return capacity_; }
  bool is_fixed() const { return fixed_; }
  bool allocated() const { return !header_.empty(); }

  // Entry i, 1-based, valid until the entry changes. An index outside 1..count is a fatal
  // programming error.
  std::string_view get(int i) const;
  std::string operator[](int i) const { return std::string(get(i)); }
  // Stores s in entry i: cut to the capacity in a fixed table, a new heap string otherwise.
  void set(int i, std::string_view s);
  // Swaps two entries (their references).
  void swap_entries(int i, int j);
  // Every entry becomes empty: heap strings are released, fixed strings keep their areas.
  void clear_strings();

 private:
  friend StringTable NEW_FIXED_TABLE(int n, int capacity);
  friend StringTable NEW_DSTR_TABLE(int n);
  friend void FREE_TABLE(StringTable& table);
  void check_index(int i) const;

  Area header_;  // the (n + 1) references of the original layout
  int count_ = 0;
  int capacity_ = 0;
  bool fixed_ = false;
  std::vector<Area> fixed_strings_;  // index i - 1: length byte + capacity bytes
  std::vector<DynStr> heap_strings_;
};

// A table of n fixed strings of the capacity (at most 255), every entry empty.
StringTable NEW_FIXED_TABLE(int n, int capacity);
// A table of n heap strings, every entry empty.
StringTable NEW_DSTR_TABLE(int n);
// Releases the strings and the table; the table becomes unallocated with no entries.
void FREE_TABLE(StringTable& table);
// Releases only the strings (FREE_TABLE's variant): every entry becomes empty.
void FREE_TABLE_STRINGS(StringTable& table);
// Sorts entries from..to ascending in plain CP866 byte order (neighbour passes until none
// swaps); the range is limited to the table's entries.
void SORT_TABLE(StringTable& table, int from, int to);

}  // namespace support
