// An index's order resolved once for a sort of many records: each key's column and kind are
// decided before the first comparison, a code's place in its master's order is looked up
// once, and each key of each record becomes one number that orders as the key does (a
// string's first eight alphabetical letters), so that most comparisons of two records are a
// few loads. It gives exactly compare_records' order (index.h): key by key, strings
// alphabetical with their codes breaking ties, a proper prefix first, descending keys
// turned round, the lower physical number first when every key is equal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/dbfile.h"

namespace db::internal {

class KeyOrder {
 public:
  // The order of index x of f for the records map[0 .. count-1] (each 1..CAPACITY); f's
  // caches must not change while it is used.
  KeyOrder(DBFILE& f, const INDEX& x, const std::uint16_t* map, int count);
  KeyOrder(const KeyOrder&) = delete;
  KeyOrder& operator=(const KeyOrder&) = delete;

  // Whether record a comes before record b.
  bool less(std::uint16_t a, std::uint16_t b) const {
    for (const Key& k : keys_) {
      const std::uint64_t x = k.head[a], y = k.head[b];
      if (x != y) return (x < y) != k.descending;
      if (k.whole_in_head) continue;
      if (const int r = rest(k, a, b)) return (r < 0) != k.descending;
    }
    return a < b;
  }

 private:
  struct Key {
    std::vector<std::uint64_t> head;  // per physical number
    bool whole_in_head = true;        // equal heads are equal keys
    bool descending = false;
    const CASH* cash = nullptr;
    // A string key: its characters at `at` in chars, its letters past the eighth at `tail`
    // in letters (the head holds the first eight, zeros after its end).
    std::vector<std::uint32_t> at, tail;
    std::vector<std::uint16_t> size;
    std::string letters, chars;
  };
  // Of two records with equal heads (a string's letters past the eighth, its characters; a
  // real's value): -1, 0 or 1.
  static int rest(const Key& k, std::uint16_t a, std::uint16_t b);

  std::vector<Key> keys_;
};

}  // namespace db::internal
