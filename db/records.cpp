#include "db/records.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "db/cache.h"
#include "db/codifier.h"
#include "db/errors.h"
#include "db/index.h"
#include "db/registry.h"
#include "db/reread.h"
#include "db/sharing.h"
#include "db/text.h"

namespace db {

using namespace internal;

namespace {

bool predicate_holds(DBFILE& f) { return f.filter_on && f.filter_predicate && f.filter_predicate(); }

// Whether the buffer holds the same value as record h's caches for every key of index x: a
// write of it then leaves h where it stands in x.
bool keys_as_cached(DBFILE& f, const INDEX& x, std::uint16_t h) {
  for (int k = 0; k < x.key_count; ++k) {
    const CASH& c = f.caches[x.key_cash[k] - 1];
    if (buffer_key(f, c) != cached_key(c, h)) return false;
  }
  return true;
}

// Inserts h into every installed index other than the current one, then into the current
// one among its n entries; returns the insertion point in the current one.
int insert_everywhere(DBFILE& f, std::uint16_t h, int n, bool satisfies) {
  for (int i = 0; i <= f.NINDEX; ++i)
    if (i != f.CURINDEX) insert_record(f, *f.indexes[i], h, n, satisfies);
  const int p = insert_record(f, *f.indexes[f.CURINDEX], h, n, satisfies);
  f.LISTMAP = f.indexes[f.CURINDEX]->positions();
  return p;
}

// The delete rule of every file that uses master as its codifier, before master's record h
// is removed: its records that refer to h are deleted (which applies their own users' rules
// in turn) or get code 0. Codes that are not cached are left as they are, and so are the
// records another station has deleted or written since (the slave's `elsewhere` says so).
bool apply_delete_rules(DBFILE& master, std::uint16_t h) {
  Registry& reg = registry();
  for (int u = 0; u < master.user_count; ++u) {
    const CodUser user = master.users[u];
    DBFILE* slave = reg.file(user.slot);
    if (!slave) continue;
    const int n = slave->LITCASH.empty() ? 0 : slave->LITCASH.data()[user.variable - 1];
    if (n == 0) continue;
    LinksSuspended quiet(*slave);
    const CASH& c = slave->caches[n - 1];
    // A slave record refused for what another station did to it is passed over.
    const auto passed_over = [&] { return slave->elsewhere != Elsewhere::none; };
    if (user.delete_rule == kDeleteSlaves) {
      for (int j = 1; j <= slave->NUMRECL;) {
        if (cached_u16(c, slave->LISTMAP[j - 1]) != h) {
          ++j;
        } else if (!DELETE_RECORD(*slave, j)) {  // on success the next record is at j
          if (!passed_over()) return false;
          ++j;
        }
      }
    } else {
      for (std::uint32_t l = 1; l <= std::min<std::uint32_t>(slave->NRL, slave->CAPACITY); ++l) {
        if (cached_u16(c, l) != h) continue;
        const int p = position_of(slave->LISTMAP, slave->NUMRECL, static_cast<std::uint16_t>(l));
        if (p == 0) continue;
        if (!GET_RECORD(*slave, p)) {
          if (passed_over()) continue;
          return false;
        }
        write_u16(slave->record(), slave->var(user.variable), 0);
        if (!PUTC_RECORD(*slave) && !passed_over()) return false;
      }
    }
  }
  return true;
}

// Under the write lock: record h is on disk as this station last read or wrote it. When
// another station has deleted or written it since, `elsewhere` says so and the caller
// refuses, having changed nothing (a write or delete would land on another station's
// record, or bring back one it deleted).
bool still_as_known(DBFILE& f, std::uint16_t h) {
  Elsewhere state = Elsewhere::none;
  if (!disk_state(f, h, state)) return false;
  f.elsewhere = state;
  return state == Elsewhere::none;
}

// Under the write lock, before an append: the number it takes goes to the head of the free
// tail (position NUMRECL + 1). The tail is this station's view of the file, so each number
// is checked on disk: one another station has used since is passed over (it stays in the
// tail, its record not being in this station's list), and the file's present end counts.
bool claim_free_number(DBFILE& f) {
  if (f.MODE == TMM || !f.DATOPEN) return true;
  const std::uint32_t on_disk = records_on_disk(f);
  f.NRL = std::max(f.NRL, on_disk);
  for (int q = f.NUMRECL + 1;; ++q) {
    if (q > f.CAPACITY && !grow(f)) return false;
    const std::uint16_t h = f.LISTMAP[q - 1];
    if (h > f.MAXREC) return fail(std::string("Слишком много записей в файле "_cp) + f.DATNAME);
    if (!free_on_disk(f, h, on_disk)) continue;
    std::uint16_t* tail = f.LISTMAP + f.NUMRECL;
    std::memmove(tail + 1, tail, static_cast<std::size_t>(q - 1 - f.NUMRECL) * 2);
    *tail = h;
    return true;
  }
}

// After write_live returned false: a write the system refused (RefusedWriteReturned) left the
// maps and caches ahead of the .DAT, so they are read afresh from it, the buffer kept.
bool refused(DBFILE& f) {
  if (f.write_refused != 0) {
    const int code = f.write_refused;
    reread_list(f);
    f.write_refused = code;
  }
  return false;
}

// The position of h in index x found by halving on its cached keys (the index is in their
// order); 0 when it is not found so.
int place_by_keys(DBFILE& f, INDEX& x, std::uint16_t h) {
  const std::uint16_t* m = x.positions();
  int lo = 1, hi = f.NUMRECL;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    const char c = compare_records(f, x, h, m[mid - 1]);
    if (c == '=') return m[mid - 1] == h ? mid : 0;
    if (c == '<')
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return 0;
}

// PUT_RECORD of h at position irec without a filter: h leaves and rejoins only the indexes
// whose keys the write changes; in the others it stays where it stands.
bool put_unfiltered(DBFILE& f, int irec, std::uint16_t h) {
  std::array<bool, kMaxExtraIndexes + 1> moves{};
  bool any = false;
  for (int i = 0; i <= f.NINDEX; ++i) any |= moves[i] = !keys_as_cached(f, *f.indexes[i], h);
  const std::uint16_t place_before = f.cmap_at(h);
  const int cur = f.CURINDEX;
  // Out of the other indexes it moves in while the caches still hold its old keys, so that
  // its place there is found by halving.
  for (int i = 0; i <= f.NINDEX; ++i)
    if (moves[i] && i != cur) {
      INDEX& x = *f.indexes[i];
      if (const int p = place_by_keys(f, x, h))
        remove_position(x.positions(), p, f.NUMRECL);
      else if (!remove_record(f, x, h))
        return false;
    }
  store_all(f, f.record(), h);
  if (moves[cur]) remove_position(f.LISTMAP, irec, f.NUMRECL);
  for (int i = 0; i <= f.NINDEX; ++i)
    if (moves[i] && i != cur) insert_record(f, *f.indexes[i], h, f.NUMRECL - 1, false);
  const int place = moves[cur] ? insert_record(f, *f.indexes[cur], h, f.NUMRECL - 1, false) : irec;
  f.LISTMAP = f.indexes[cur]->positions();
  f.NOWrecL = static_cast<std::uint16_t>(place);
  f.HREC = h;
  if (f.MODE != TMM && !write_live(f, h)) return refused(f);
  if (any && f.CMAPON) {
    build_cmap(f);
    // A master record that moved in the full order takes its slaves along.
    if (f.cmap_at(h) != place_before) resort_users(f, h);
  }
  return true;
}

}  // namespace

bool GET_CASH(DBFILE& f, int irec) {
  if (!check_get(f)) return false;
  if (irec < 0 || irec > f.NUMRECL)
    return fail("ill irec in GET_CASH :" + std::to_string(irec) + " IN " + f.DATNAME);
  if (irec > 0) {
    const std::uint16_t h = f.LISTMAP[irec - 1];
    if (!GETALLCASH(f, h)) return false;
    f.NOWrecL = static_cast<std::uint16_t>(irec);
    f.HREC = h;
  } else {
    CLEAR_RECORD(f);
    f.NOWrecL = 0;
    f.HREC = 0;
  }
  return GET_LINKED(f);
}

bool GET_RECORD(DBFILE& f, int irec) {
  f.elsewhere = Elsewhere::none;
  if (!check_get(f)) return false;
  if (irec < 0 || irec > f.NUMRECL)
    return fail("ill irec in GET_RECORD:" + std::to_string(irec) + " FROM " + f.DATNAME);
  if (f.MODE == TMM || irec == 0 || f.ALLCASH) {
    if (!GET_CASH(f, irec)) return false;
  } else {
    const std::uint16_t h = f.LISTMAP[irec - 1];
    // Read and checked before the buffer takes it: a refused read leaves it as it was.
    std::vector<std::uint8_t> copy(f.RECLEN);
    if (h > f.NRL)
      std::fill(copy.begin(), copy.end(), 0);
    else if (!read_dat(f, h, copy.data()))
      return false;
    // Only another station deletes a record of this one's list (its own deletes take the
    // record out): the caller is told, and may read the list afresh (reread_list).
    if (copy[0] != 0) {
      f.elsewhere = Elsewhere::deleted;
      return false;
    }
    std::memcpy(f.record(), copy.data(), f.RECLEN);
    if (h <= f.NRL) note_seen(f, h, copy.data());
    f.NOWrecL = static_cast<std::uint16_t>(irec);
    f.HREC = h;
    if (!GET_LINKED(f)) return false;
  }
  if (f.TEXTON && f.TXD) return GET_TEXT(f);
  return true;
}

bool GETC_RECORD(DBFILE& f) {
  if (f.NOWrecL > f.NUMRECL) return fail("ill NOWrecL in GETC_RECORD:" + std::to_string(f.NOWrecL));
  return GET_RECORD(f, f.NOWrecL);
}

bool READ_AT(DBFILE& f, int irec) { return f.READMODE_cash ? GET_CASH(f, irec) : GET_RECORD(f, irec); }

bool APPEND_RECORD(DBFILE& f) {
  f.elsewhere = Elsewhere::none;
  f.write_refused = 0;
  if (!check_put(f)) return false;
  // Without a growth step a full file cannot grow its maps and caches either.
  if (f.NUMRECL >= f.MAXREC || (f.NUMRECL >= f.CAPACITY && f.STEP == 0))
    return fail(std::string("Слишком много записей в файле "_cp) + f.DATNAME);
  const WriteLock lock(f);
  if (f.TEXTON && f.TXD) {
    put_int(f, f.TEXTLIT, 0);
    put_int(f, f.TEXTLIT + 1, 0);
    if (!PUT_TEXT(f)) return false;
  }
  if (f.NUMRECL >= f.CAPACITY && !grow(f)) return false;
  if (!claim_free_number(f)) return false;
  const std::uint16_t h = f.LISTMAP[f.NUMRECL];
  store_all(f, f.record(), h);
  const bool satisfies = predicate_holds(f);
  f.NOWrecL = static_cast<std::uint16_t>(insert_everywhere(f, h, f.NUMRECL, satisfies));
  if (f.filter_on && satisfies) ++*f.FILTCOUNT;
  ++f.NUMRECL;
  f.HREC = h;
  if (f.MODE == TMM)
    f.NRL = std::max<std::uint32_t>(f.NRL, h);
  else if (!write_live(f, h))
    return refused(f);
  build_cmap(f);
  return true;
}

bool PUT_RECORD(DBFILE& f, int irec) {
  f.elsewhere = Elsewhere::none;
  f.write_refused = 0;
  if (!check_put(f)) return false;
  if (irec < 0 || irec > f.NUMRECL) return fail("ill irec in PUT_RECORD:" + std::to_string(irec));
  if (irec == 0) return APPEND_RECORD(f);
  const std::uint16_t h = f.LISTMAP[irec - 1];
  const WriteLock lock(f);
  if (!still_as_known(f, h)) return false;
  if (f.TEXTON && f.TXD && !PUT_TEXT(f)) return false;
  if (!f.filter_on) return put_unfiltered(f, irec, h);
  const std::uint16_t place_before = f.cmap_at(h);
  store_all(f, f.record(), h);
  for (int i = 0; i <= f.NINDEX; ++i)
    if (i != f.CURINDEX && !remove_record(f, *f.indexes[i], h)) return false;
  if (f.filter_on) {
    INDEX& cur = *f.indexes[f.CURINDEX];
    auto* saved = reinterpret_cast<std::uint16_t*>(cur.saved_map.data());
    const int q = saved ? position_of(saved, f.NUMRECL, h) : 0;
    if (q == 0) return fail("ОШИБКА 1 В ДУБЛИРУЮЩЕЙ КАРТЕ"_cp);
    remove_position(saved, q, f.NUMRECL);
  }
  remove_position(f.LISTMAP, irec, f.NUMRECL);
  if (f.filter_on && *f.FILTCOUNT >= irec) --*f.FILTCOUNT;
  const bool satisfies = predicate_holds(f);
  f.NOWrecL = static_cast<std::uint16_t>(insert_everywhere(f, h, f.NUMRECL - 1, satisfies));
  if (f.filter_on && satisfies) ++*f.FILTCOUNT;
  f.HREC = h;
  if (f.MODE != TMM && !write_live(f, h)) return refused(f);
  if (f.CMAPON) {
    build_cmap(f);
    // A master record that moved in the full order takes its slaves along.
    if (f.cmap_at(h) != place_before) resort_users(f, h);
  }
  return true;
}

bool PUTC_RECORD(DBFILE& f) {
  if (f.NOWrecL == 0 || f.NOWrecL > f.NUMRECL)
    return fail("ill NOWrecL in PUTC_RECORD:" + std::to_string(f.NOWrecL));
  return PUT_RECORD(f, f.NOWrecL);
}

bool DELETE_RECORD(DBFILE& f, int irec) {
  f.elsewhere = Elsewhere::none;
  if (!check_put(f)) return false;
  if (irec <= 0 || irec > f.NUMRECL)
    return fail("ill IREC in DELETE_RECORD:" + std::to_string(irec) + " IN " + f.DEFNAME);
  const std::uint16_t h = f.LISTMAP[irec - 1];
  const WriteLock lock(f);
  if (!still_as_known(f, h)) return false;
  if (f.CMAPON && !apply_delete_rules(f, h)) return false;
  CLEAR_RECORD(f);
  store_all(f, f.record(), h);
  for (int i = 0; i <= f.NINDEX; ++i)
    if (!remove_record(f, *f.indexes[i], h)) return false;
  // The tail now starts at NUMRECL; h joins it in ascending order.
  std::uint16_t* m = f.LISTMAP;
  int q = f.NUMRECL;
  while (q < f.CAPACITY && m[q] < h) {
    m[q - 1] = m[q];
    ++q;
  }
  m[q - 1] = h;
  if (f.filter_on && *f.FILTCOUNT >= irec) --*f.FILTCOUNT;
  --f.NUMRECL;
  if (f.NOWrecL > f.NUMRECL) --f.NOWrecL;
  f.HREC = f.NOWrecL ? f.LISTMAP[f.NOWrecL - 1] : 0;
  if (f.MODE != TMM && !write_deleted_mark(f, h)) return false;
  build_cmap(f);
  return true;
}

bool DELETEC_RECORD(DBFILE& f) {
  if (f.NOWrecL == 0 || f.NOWrecL > f.NUMRECL)
    return fail("ill NOWrecL in DELETEC_RECORD:" + std::to_string(f.NOWrecL));
  return DELETE_RECORD(f, f.NOWrecL);
}

}  // namespace db
