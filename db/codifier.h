// Codifiers: a C variable of one file (the slave) holds the physical record number of a
// record in another open file (the master, a code table), 0 for none. Reading a slave
// record loads the master records its codes name; slave indexes on a C key are ordered by
// the master's order (its CMAP: physical number -> position in the master's full current
// order); deleting a master record clears the slaves' codes or deletes the slave records,
// as each link's rule says.
//
// Links: up to 12 per slave, each with a user entry in its master (up to 12 per master).
// The master's CMAP exists from its first user on and is rebuilt after every append,
// delete, moving write and index change of the master.
#pragma once

#include <cstdint>
#include <string_view>

#include "db/dbfile.h"

namespace db {

inline constexpr std::uint8_t kClearCodes = 0;    // delete rule: slave codes set to 0
inline constexpr std::uint8_t kDeleteSlaves = 1;  // delete rule: slave records deleted

// Queues a link for the next OPEN_FILE: the opened file's variable `name` linked to master.
// A 13th entry: "ПЕРЕПОЛНЕНИЕ СПИСКА КОДИФИКАТОРОВ".
bool PRESET_COD(std::string_view name, DBFILE& master, bool from_disk, std::uint8_t delete_rule);
// Links slave's C variable `name` to master now (OPEN_FILE does it for each queued entry,
// before the caches are made, so that the variable's cache knows its master).
bool SET_COD(DBFILE& slave, std::string_view name, DBFILE& master, bool from_disk, std::uint8_t delete_rule);
// Removes link n (1-based) of slave and its user entry in the master; later links move down.
bool BREAK_CON(DBFILE& slave, int n);
// Loads every linked master record for the buffer's codes, following chains to the end. A
// code that names no live record gives the master an empty buffer and NOWrecL 0.
bool GET_LINKED(DBFILE& slave);
// Stores in every linked C variable the physical number of its master's current record
// (0 when the master has none).
bool SET_CC(DBFILE& slave);

namespace internal {
// While alive, reads of the file do not follow its links (GET_LINKED does nothing).
class LinksSuspended {
 public:
  explicit LinksSuspended(DBFILE& f) : f_(f) { ++f_.links_suspended; }
  ~LinksSuspended() { --f_.links_suspended; }
  LinksSuspended(const LinksSuspended&) = delete;
  LinksSuspended& operator=(const LinksSuspended&) = delete;

 private:
  DBFILE& f_;
};

// The link number (1-based) of slave's variable ilit, 0 when it has none.
int link_of(const DBFILE& slave, int ilit);
// Breaks f's own links and every other file's links to f (CLOSE_FILE).
void break_all_links(DBFILE& f);
// Takes f's own links out of their masters without a word (an open that failed).
void drop_links(DBFILE& f) noexcept;
}  // namespace internal

}  // namespace db
