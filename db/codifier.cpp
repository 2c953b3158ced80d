/*
 * Ties a C variable of one file to the record it names in another. Each link is kept twice, in the
 * slave's links and in the master's users, and SET_COD and BREAK_CON change both together.
 * GET_LINKED goes from the codes in a buffer to the masters' buffers and on through their own
 * links, while SET_CC goes back from the masters' current positions to codes. Files are found by
 * slot through the registry, and SET_COD gives a master its CMAP, which GET_LINKED uses to find
 * positions.
 */
#include "db/codifier.h"

#include <algorithm>

#include "db/cache.h"
#include "db/errors.h"
#include "db/index.h"
#include "db/physical.h"
#include "db/registry.h"
#include "db/variables.h"

namespace db {

using namespace internal;

namespace {

bool get_linked(DBFILE& slave, int depth) {
  // The depth limit ends the recursion quietly when links form a ring, such as a file that is its
  // master's master. Suspension is tested at every level, so it also stops a chain halfway.
  if (slave.links_suspended > 0 || depth > kMaxChain) return true;
  Registry& reg = registry();
  for (int i = 0; i < slave.link_count; ++i) {
    const CodLink link = slave.links[i];
    DBFILE* m = reg.file(link.master_slot);
    if (!m || m->BUFFER.empty()) continue;
    // Read as signed, a stored 40000 becomes -25536 and is treated like 0: no record.
    const auto code = static_cast<std::int16_t>(read_u16(slave.record(), slave.var(link.variable)));
    if (code <= 0 || static_cast<std::uint32_t>(code) > m->NRL) {
      CLEAR_RECORD(*m);
      m->NOWrecL = 0;
      m->HREC = 0;
    } else {
      const auto h = static_cast<std::uint16_t>(code);
      m->HREC = h;
      // CMAP gives positions in the full order. Under a filter LISTMAP is a shorter list, so the
      // position has to be searched for there.
      m->NOWrecL =
          m->filter_on ? static_cast<std::uint16_t>(position_of(m->LISTMAP, m->NUMRECL, h)) : m->cmap_at(h);
      if (m->cmap_at(h) == 0) {
        CLEAR_RECORD(*m);
      } else if (link.from_disk) {
        if (!read_physical(*m, h)) return false;
        // A place in CMAP does not settle it: the record just read may carry the deletion mark in
        // byte 0.
        if (m->record()[0] != 0) CLEAR_RECORD(*m);
      } else if (!GETALLCASH(*m, h)) {
        return false;
      }
    }
    // A cleared master clears its own masters too: the chain is followed either way.
    if (!get_linked(*m, depth + 1)) return false;
  }
  return true;
}

}  // namespace

bool PRESET_COD(std::string_view name, DBFILE& master, bool from_disk, std::uint8_t delete_rule) {
  auto& queue = registry().preset_queue;
  if (queue.size() >= kMaxLinks) return fail("ПЕРЕПОЛНЕНИЕ СПИСКА КОДИФИКАТОРОВ"_cp);
  // Names in the variable table have at most 8 characters, so a longer one is cut to match.
  queue.push_back({std::string(name.substr(0, 8)), master.SLOT, from_disk, delete_rule});
  return true;
}

bool SET_COD(DBFILE& slave, std::string_view name, DBFILE& master, bool from_disk, std::uint8_t delete_rule) {
  const int v = find_var(slave, name);
  if (v == 0) return fail("SET_COD: " + std::string(name) + " NOT FOUND IN " + slave.DATNAME);
  if (slave.link_count >= kMaxLinks) return fail("SET_COD: TOO MANY SLAVES IN " + slave.DATNAME);
  if (slave.var(v).type != kTypeC)
    return fail("SET_COD: " + std::string(name) + " MUST BE COD IN" + slave.DATNAME);
  // A master that is not open has no slot to link to and no order to follow.
  if (master.SLOT == 0 || registry().file(master.SLOT) != &master || master.NINDEX < 0)
    return fail("SET_COD: " + std::string(name) + " NOT FOUND IN " + master.DATNAME);
  // Both counts are checked before either side changes.
  if (master.user_count >= kMaxLinks)
    return fail("SET_COD: TOO MANY FILES USES " + master.DATNAME + " AS CODIFICATOR");
  if (!master.CMAPON) {
    // Numbers 0..CAPACITY need one entry more than CAPACITY: 500 places take 501 entries, 1002
    // bytes.
    const long entries = std::min<long>(master.CAPACITY + 1L, kMaxColumnBytes / 2);
    master.CMAP = support::GET_ZERO_AREA(static_cast<std::uint16_t>(entries * 2), "CMAP");
    if (master.CMAP.empty()) return false;
    master.CMAPON = true;
    build_cmap(master);
  }
  slave.links[slave.link_count++] = {static_cast<std::uint16_t>(v), master.SLOT, from_disk};
  master.users[master.user_count++] = {slave.SLOT, static_cast<std::uint16_t>(v), delete_rule};
  return true;
}

bool BREAK_CON(DBFILE& slave, int n) {
  const std::string lost(std::string_view("BREAK_CON: ПОТЕРЯНА ССЫЛКА НА УПРАВЛЕНИЕ КОДИФИКАТОРОМ"_cp));
  if (n < 1 || n > slave.link_count) return fail(lost);
  // Copied by value, because closing the gap below overwrites this element. Both entries are
  // located before either is removed.
  const CodLink link = slave.links[n - 1];
  DBFILE* m = registry().file(link.master_slot);
  if (!m) return fail(lost);
  int u = 0;
  while (u < m->user_count && !(m->users[u].slot == slave.SLOT && m->users[u].variable == link.variable)) ++u;
  if (u == m->user_count) return fail(lost);
  std::copy(m->users.begin() + u + 1, m->users.begin() + m->user_count, m->users.begin() + u);
  --m->user_count;
  // Removing link 2 of 4 moves links 3 and 4 to 2 and 3, so link numbers held by a caller change.
  std::copy(slave.links.begin() + n, slave.links.begin() + slave.link_count, slave.links.begin() + n - 1);
  --slave.link_count;
  return true;  // the master keeps its CMAP
}

bool GET_LINKED(DBFILE& slave) { return get_linked(slave, 0); }

bool SET_CC(DBFILE& slave) {
  Registry& reg = registry();
  for (int i = 0; i < slave.link_count; ++i) {
    DBFILE* m = reg.file(slave.links[i].master_slot);
    if (!m) continue;
    std::uint16_t code = 0;
    if (m->NOWrecL > m->NUMRECL)
      return fail("SET_CC: ILL. NR " + std::to_string(m->NOWrecL) + " IN " + m->DATNAME);
    // The code is the physical number, not the position: at position 3 with LISTMAP[2] = 17, 17 is
    // stored.
    if (m->NOWrecL > 0) code = m->LISTMAP[m->NOWrecL - 1];
    write_u16(slave.record(), slave.var(slave.links[i].variable), code);
  }
  return true;
}

namespace internal {

int link_of(const DBFILE& slave, int ilit) {
  for (int i = 0; i < slave.link_count; ++i)
    if (slave.links[i].variable == ilit) return i + 1;
  return 0;
}

void drop_links(DBFILE& f) noexcept {
  Registry& reg = registry();
  for (int i = 0; i < f.link_count; ++i) {
    DBFILE* m = reg.file(f.links[i].master_slot);
    if (!m) continue;
    int k = 0;
    // Matches on the slot alone, so one pass removes all of f's entries in this master; a second
    // link to it then finds nothing left.
    for (int j = 0; j < m->user_count; ++j)
      if (m->users[j].slot != f.SLOT) m->users[k++] = m->users[j];
    m->user_count = static_cast<std::uint8_t>(k);
  }
  f.link_count = 0;
}

void break_all_links(DBFILE& f) {
  // Link 1 is broken each time because the later ones move down. f must still be registered, as
  // BREAK_CON looks masters up by slot and the loop below needs f as one.
  while (f.link_count > 0)
    if (!BREAK_CON(f, 1)) {
      f.link_count = 0;  // in a returning error mode: drop what cannot be matched
      break;
    }
  Registry& reg = registry();
  for (int s = 1; s <= kMaxFiles; ++s) {
    DBFILE* other = reg.file(s);
    if (!other || other == &f) continue;
    // Going from the last link down, a removal shifts only links already visited.
    for (int i = other->link_count; i >= 1; --i)
      if (other->links[i - 1].master_slot == f.SLOT && !BREAK_CON(*other, i)) break;
  }
  f.user_count = 0;
}

}  // namespace internal

}  // namespace db
