// Indexes: arrays of physical record numbers sorted by a list of key variables, compared on
// their cached values. The current index is the file's list (LISTMAP), in which records are
// addressed by position. Every file but MEM has the main index (number 0, postfix "00").
//
// Key list: variable names, each followed by "/" (ascending) or "\" (descending); text after
// the last separator is ignored; at most 40 keys; "*" is every variable in declaration order.
// Two records compare key by key (strings in alphabetical order, support/alphabetical.h); when
// every key is equal the lower physical number comes first, so no two records are ever equal
// in an index.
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

enum class KeyListError { none, invalid, no_order };

// Parses a key list against f's variables: `invalid` when a name is unknown or there are
// more than 40 separators; `no_order` (with the name in `culprit`) when `for_keys` and a key
// is of a type the order gives no meaning to (T, H, U).
KeyListError parse_key_list(const DBFILE& f, std::string_view list, bool for_keys, std::vector<KeyItem>& out,
                            std::string* culprit = nullptr);

// Installs an index (also the main one, postfix "00", from OPEN_FILE) and makes it current.
bool SET_INDEX(DBFILE& f, INDEX& index, std::string_view key_list, std::string_view postfix);
// Makes an installed index the current list, keeping the current record and the free tail.
// A file that is someone's codifier rebuilds CMAP, and the users' indexes keyed on it
// follow the new order.
void USE_INDEX(DBFILE& f, INDEX& index);
void USE_MAIN_INDEX(DBFILE& f);

// Builds index's map (from the .DAT when a key was not cached before or no list exists yet,
// else from the current list). From 500 records it shows the registry's rebuild notice.
// The order is the one binary insertion of every record in physical order gives (the order
// is total, so sorting gives it in n log n).
bool INDEXSCAN(DBFILE& f, INDEX& index, bool scan_disk);

// "<", "=" or ">" of physical records a and b in an index, tie-broken by physical number.
char compare_records(DBFILE& f, const INDEX& index, std::uint16_t a, std::uint16_t b);

namespace internal {
// Binary insertion of h into positions lo..hi of map, moving positions p..last one place up;
// returns the insertion point p.
int insert_at(DBFILE& f, INDEX& index, std::uint16_t h, int lo, int hi, int last);
// The same on any map kept in index's order (its saved map).
int insert_into(DBFILE& f, const INDEX& index, std::uint16_t* map, std::uint16_t h, int lo, int hi, int last);
// Takes the records out of an index and puts them back in its order, each in the same part
// of a filtered one.
void reinsert(DBFILE& f, INDEX& index, const std::vector<std::uint16_t>& records);
// Inserts h into an index among positions 1..n (the filter's two parts when one is on).
int insert_record(DBFILE& f, INDEX& index, std::uint16_t h, int n, bool satisfies);
// Position of h among 1..n of a map, 0 when absent.
int position_of(const std::uint16_t* map, int n, std::uint16_t h);
// Removes position p of a map of n entries.
void remove_position(std::uint16_t* map, int p, int n);
// Removes h from an index (and its saved map while a filter is on); false when absent.
bool remove_record(DBFILE& f, INDEX& index, std::uint16_t h);
// Sorts positions lo..hi of a map into the index's order.
void sort_positions(DBFILE& f, INDEX& index, std::uint16_t* map, int lo, int hi);
// The index's order of one key's cached values at a and b: -1, 0, 1 (no tie-break).
int compare_key(DBFILE& f, const CASH& c, std::string_view a, std::string_view b);
// Key k's cached value for physical h, and the buffer's value as the cache would hold it.
std::string_view cached_key(const CASH& c, std::uint16_t h);
std::string buffer_key(DBFILE& f, const CASH& c);
// Whether index uses cache number n (1-based) among its keys.
bool has_key_cash(const INDEX& index, int n);

// A codifier master's CMAP from its full current order (the saved map while a filter is on).
void build_cmap(DBFILE& f);
// Master's record h changed its place in the order (h 0: the whole order changed): the
// indexes of the files that use it as their codifier, where keyed on it, are put in the
// new order (and their own users after them).
void resort_users(DBFILE& master, std::uint16_t h);
}  // namespace internal

}  // namespace db
