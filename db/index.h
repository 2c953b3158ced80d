// Indexes: arrays of physical record numbers sorted by a list of key variables, compared on
// their cached values. The current index is the file's list (LISTMAP), in which records are
// addressed by position. Every file but MEM has the main index (number 0, postfix "00").
//
// Key list: variable names, each followed by "/" (ascending) or "\" (descending); text after
// the last separator is ignored; at most 40 keys; "*" is every variable in declaration order.
// Two records compare key by key; when every key is equal the lower physical number comes
// first, so no two records are ever equal in an index.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/dbfile.h"

namespace db {

struct KeyItem {
  std::uint16_t variable = 0;
  bool descending = false;
  bool inline_string = false;  // an S variable of display length 6 or less
};

// Parses a key list against f's variables. False when a name is unknown, a key is of a type
// without an order (T, H, U) while `for_keys`, or there are more than 40 separators.
bool parse_key_list(const DBFILE& f, std::string_view list, bool for_keys, std::vector<KeyItem>& out);

// Installs an index (also the main one, postfix "00", from OPEN_FILE) and makes it current.
bool SET_INDEX(DBFILE& f, INDEX& index, std::string_view key_list, std::string_view postfix);
// Makes an installed index the current list, keeping the current record and the free tail.
void USE_INDEX(DBFILE& f, INDEX& index);
void USE_MAIN_INDEX(DBFILE& f);

// Builds index's map (from the .DAT when a key was not cached before or no list exists yet,
// else from the current list).
bool INDEXSCAN(DBFILE& f, INDEX& index, bool scan_disk);

// "<", "=" or ">" of physical records a and b in an index, tie-broken by physical number.
char compare_records(DBFILE& f, const INDEX& index, std::uint16_t a, std::uint16_t b);

namespace internal {
// Binary insertion of h into positions lo..hi of map, moving positions p..last one place up;
// returns the insertion point p.
int insert_at(DBFILE& f, INDEX& index, std::uint16_t h, int lo, int hi, int last);
// Inserts h into an index among positions 1..n (the filter's two parts when one is on).
int insert_record(DBFILE& f, INDEX& index, std::uint16_t h, int n, bool satisfies);
// Position of h among 1..n of a map, 0 when absent.
int position_of(const std::uint16_t* map, int n, std::uint16_t h);
// Removes position p of a map of n entries.
void remove_position(std::uint16_t* map, int p, int n);
// Removes h from an index (and its saved map while a filter is on); false when absent.
bool remove_record(DBFILE& f, INDEX& index, std::uint16_t h);
}  // namespace internal

}  // namespace db
