#include "db/index.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "db/cache.h"
#include "db/errors.h"
#include "db/key_order.h"
#include "db/physical.h"
#include "db/real48.h"
#include "db/registry.h"
#include "db/sharing.h"
#include "db/text.h"
#include "db/variables.h"
#include "support/alphabetical.h"
#include "support/case.h"

namespace db {

using namespace internal;

namespace {

constexpr int kNoticeRecords = 500;  // from this many records a rebuild shows its notice

bool postfix_char_ok(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// The index file name the notice shows. "/" starts a new line in a box's text, so a POSIX
// path is shown with DOS separators.
std::string notice_name(const DBFILE& f, const INDEX& x) { return f.DATNAME + ".I" + x.postfix; }

// Puts index x of a slave in its order again after its master's record h moved (h 0: the
// master's whole order changed); c is the cache of the slave's codes.
void reorder(DBFILE& slave, INDEX& x, const CASH& c, std::uint16_t h) {
  // When one master record moves, only the slave records holding its code can change places; the
  // others keep their relative order, so a full sort is not needed. Numbers that are not in the
  // map are skipped by reinsert.
  if (h != 0) {
    std::vector<std::uint16_t> moved;
    const std::uint32_t places = std::min<std::uint32_t>(slave.NRL, slave.CAPACITY);
    for (std::uint32_t l = 1; l <= places; ++l)
      if (cached_u16(c, l) == h) moved.push_back(static_cast<std::uint16_t>(l));
    reinsert(slave, x, moved);
    return;
  }
  const int all = slave.NUMRECL;
  if (slave.filter_on) {
    // The saved full order is sorted whole, but the filtered map part by part: one sort over it
    // all would mix the satisfying records with the others.
    sort_positions(slave, x, reinterpret_cast<std::uint16_t*>(x.saved_map.data()), 1, all);
    const int fc = slave.filtered_count();
    sort_positions(slave, x, x.positions(), 1, fc);
    sort_positions(slave, x, x.positions(), fc + 1, all);
  } else {
    sort_positions(slave, x, x.positions(), 1, all);
  }
}

// Follows a changed order from a master to its users, and from them to their own users. The depth
// limit ends the recursion even if files refer to each other in a ring.
void resort(DBFILE& master, std::uint16_t h, int depth) {
  if (depth > kMaxChain) return;
  Registry& reg = registry();
  for (int u = 0; u < master.user_count; ++u) {
    DBFILE* slave = reg.file(master.users[u].slot);
    if (!slave || slave->NINDEX < 0) continue;
    const int n = slave->LITCASH.data()[master.users[u].variable - 1];
    // 0 means the variable has no cache, and since keys are compared through caches, no index can
    // depend on it.
    if (n == 0) continue;
    // NOWrecL is a position, which the reordering makes stale, so the physical number is kept and
    // looked up again afterwards.
    const std::uint16_t remembered = slave->NOWrecL ? slave->LISTMAP[slave->NOWrecL - 1] : 0;
    bool current_changed = false;
    for (int i = 0; i <= slave->NINDEX; ++i) {
      INDEX& x = *slave->indexes[i];
      if (!has_key_cash(x, n)) continue;
      current_changed |= i == slave->CURINDEX;
      reorder(*slave, x, slave->caches[n - 1], h);
    }
    slave->LISTMAP = slave->indexes[slave->CURINDEX]->positions();
    slave->NOWrecL =
        remembered ? static_cast<std::uint16_t>(position_of(slave->LISTMAP, slave->NUMRECL, remembered)) : 0;
    if (current_changed && slave->CMAPON) {
      // The slave's CMAP follows its current index alone, so its own users are touched just when
      // that index was reordered. Its whole order may have shifted, hence h 0.
      build_cmap(*slave);
      resort(*slave, 0, depth + 1);
    }
  }
}

}  // namespace

KeyListError parse_key_list(const DBFILE& f, std::string_view list, bool for_keys, std::vector<KeyItem>& out,
                            std::string* culprit) {
  out.clear();
  std::string expanded;
  if (list == "*") {
    for (int i = 1; i <= f.NLIT; ++i) expanded += support::upcased(f.var(i).name) + "/";
    list = expanded;
  }
  std::size_t start = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const char c = list[i];
    if (c != '/' && c != '\\') continue;
    if (out.size() == kMaxKeys) return KeyListError::invalid;
    const int v = find_var(f, list.substr(start, i - start));
    if (v == 0) return KeyListError::invalid;
    const Parlit& p = f.var(v);
    if (for_keys && (p.type == kTypeT || p.type == kTypeH || p.type > kTypeC)) {
      if (culprit) *culprit = p.name;
      return KeyListError::no_order;
    }
    out.push_back({static_cast<std::uint16_t>(v), c == '\\', p.type == kTypeS && p.length <= 6});
    start = i + 1;
  }
  return KeyListError::none;
}

// The first key that differs decides, reversed if it is descending. Ties go to the lower physical
// number whatever the key directions: with equal keys, record 7 comes before record 12. '='
// therefore results only when a and b are the same record.
char compare_records(DBFILE& f, const INDEX& x, std::uint16_t a, std::uint16_t b) {
  for (int k = 0; k < x.key_count; ++k) {
    const CASH& c = f.caches[x.key_cash[k] - 1];
    int r = compare_key(f, c, cached_key(c, a), cached_key(c, b));
    if (x.descending[k]) r = -r;
    if (r < 0) return '<';
    if (r > 0) return '>';
  }
  return a < b ? '<' : (a > b ? '>' : '=');
}

namespace internal {

// Record numbers start at 1, so with width 2 the value of record 3 lies at bytes 4 and 5. The
// result is a view into the cache and must not be kept across a change to it.
std::string_view cached_key(const CASH& c, std::uint16_t h) {
  if (h == 0) return {};
  if (c.type == kTypeS && !c.inline_string) return c.strings[h - 1];
  return {reinterpret_cast<const char*>(c.values.data()) + static_cast<std::size_t>(h - 1) * c.width,
          c.width};
}

std::string buffer_key(DBFILE& f, const CASH& c) { return cash_form(f, c, f.record()); }

int compare_key(DBFILE&, const CASH& c, std::string_view a, std::string_view b) {
  const auto u16 = [](std::string_view v) {
    return static_cast<std::uint16_t>(
        v.size() < 2 ? 0 : static_cast<std::uint8_t>(v[0]) | (static_cast<std::uint8_t>(v[1]) << 8));
  };
  const auto sign = [](auto x, auto y) { return x < y ? -1 : (x > y ? 1 : 0); };
  switch (c.type) {
    case kTypeI: return sign(static_cast<std::int16_t>(u16(a)), static_cast<std::int16_t>(u16(b)));
    case kTypeR:
      if (a.size() < 6 || b.size() < 6) return sign(a.size(), b.size());
      return compare_real48(reinterpret_cast<const std::uint8_t*>(a.data()),
                            reinterpret_cast<const std::uint8_t*>(b.data()));
    case kTypeS: {
      // Alphabetical, as a Russian reader expects (Ё with Е, case aside); a proper prefix comes
      // first. Inline values have equal lengths.
      return support::compare_alphabetical(a, b);
    }
    case kTypeD: return sign(u16(a), u16(b));
    case kTypeB:
      return sign(a.empty() ? 0 : static_cast<std::uint8_t>(a[0]),
                  b.empty() ? 0 : static_cast<std::uint8_t>(b[0]));
    case kTypeC: {
      const std::uint16_t x = u16(a), y = u16(b);
      if (x == y) return 0;
      // Codes compare by their records' places in the master's full order.
      const DBFILE* m = registry().file(c.master_slot);
      if (!m || !m->CMAPON) return sign(x, y);
      return sign(m->cmap_at(x), m->cmap_at(y));
    }
    default: return -1;  // no order; such keys are refused when the list is parsed
  }
}

bool has_key_cash(const INDEX& x, int n) {
  for (int k = 0; k < x.key_count; ++k)
    if (x.key_cash[k] == n) return true;
  return false;
}

void sort_positions(DBFILE& f, INDEX& x, std::uint16_t* map, int lo, int hi) {
  if (hi <= lo) return;
  // The order is total (ties go by physical number), so any sort gives the one result; it
  // is resolved once for all the sort's comparisons.
  const KeyOrder order(f, x, map + lo - 1, hi - lo + 1);
  std::sort(map + lo - 1, map + hi, [&](std::uint16_t a, std::uint16_t b) { return order.less(a, b); });
}

// Halves lo..hi until at most four entries remain, then steps through them; an empty range (hi =
// lo - 1) gives place lo. Entries from there up to `last` shift right by one, so the map needs
// room for last + 1. `last` lies beyond hi when the insertion is into the first part of a filtered
// map. Returns the 1-based place taken.
int insert_into(DBFILE& f, const INDEX& x, std::uint16_t* m, std::uint16_t h, int lo, int hi, int last) {
  while (hi - lo > 3) {
    const int mid = lo + (hi - lo) / 2;
    if (compare_records(f, x, h, m[mid - 1]) == '>')
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  int p = lo;
  while (p <= hi && compare_records(f, x, h, m[p - 1]) == '>') ++p;
  if (last >= p) std::memmove(m + p, m + p - 1, static_cast<std::size_t>(last - p + 1) * 2);
  m[p - 1] = h;
  return p;
}

int insert_at(DBFILE& f, INDEX& x, std::uint16_t h, int lo, int hi, int last) {
  return insert_into(f, x, x.positions(), h, lo, hi, last);
}

void reinsert(DBFILE& f, INDEX& x, const std::vector<std::uint16_t>& records) {
  // All of them out first: while one is still in its old place the map is not in order,
  // and a binary insertion could be led astray by it.
  const int n = f.NUMRECL;
  // The saved order ignores the filter, so here the records go back into one range. NUMRECL stays
  // as it is: the local count falls with each removal and returns to n.
  if (f.filter_on && !x.saved_map.empty()) {
    auto* saved = reinterpret_cast<std::uint16_t*>(x.saved_map.data());
    int count = n;
    std::vector<std::uint16_t> out;
    for (std::uint16_t h : records)
      if (const int q = position_of(saved, count, h)) {
        remove_position(saved, q, count--);
        out.push_back(h);
      }
    for (std::uint16_t h : out) {
      insert_into(f, x, saved, h, 1, count, count);
      ++count;
    }
  }
  std::uint16_t* m = x.positions();
  int count = n;
  // Each record goes back to the part it came from, as the predicate is not asked again. With 10
  // records, 4 satisfying, moving those at positions 2 and 7 leaves a first part of 3 out of 8;
  // the first returns within 1..3, making it 4 of 9, and the second within 5..9.
  int first_part = f.filter_on ? f.filtered_count() : n;
  std::vector<std::pair<std::uint16_t, bool>> out;
  for (std::uint16_t h : records) {
    const int p = position_of(m, count, h);
    if (p == 0) continue;
    const bool in_first = p <= first_part;
    remove_position(m, p, count--);
    if (in_first) --first_part;
    out.emplace_back(h, in_first);
  }
  for (const auto& [h, in_first] : out) {
    if (!f.filter_on) {
      insert_into(f, x, m, h, 1, count, count);
    } else if (in_first) {
      // The shift runs to `count`, not first_part, so that the whole second part moves up to make
      // room.
      insert_into(f, x, m, h, 1, first_part, count);
      ++first_part;
    } else {
      insert_into(f, x, m, h, first_part + 1, count, count);
    }
    ++count;
  }
}

// n is the number of records before the insertion. Neither NUMRECL nor the filtered count is
// changed here, so the caller must raise them after all indexes have been served, or the next
// index would search a wrong range.
int insert_record(DBFILE& f, INDEX& x, std::uint16_t h, int n, bool satisfies) {
  if (!f.filter_on) return insert_at(f, x, h, 1, n, n);
  // The unfiltered order first, then the record's own part of the filtered one.
  insert_into(f, x, reinterpret_cast<std::uint16_t*>(x.saved_map.data()), h, 1, n, n);
  const int fc = f.filtered_count();
  return satisfies ? insert_at(f, x, h, 1, fc, n) : insert_at(f, x, h, fc + 1, n, n);
}

// A linear search by number, not by key, so it also works while the map is out of order. 0 means
// not found.
int position_of(const std::uint16_t* map, int n, std::uint16_t h) {
  for (int p = 1; p <= n; ++p)
    if (map[p - 1] == h) return p;
  return 0;
}

// Closes the gap but leaves the last entry in place: removing position 1 from 5, 2, 9 gives 2, 9,
// 9. The caller must count one entry less from then on.
void remove_position(std::uint16_t* map, int p, int n) {
  if (p < n) std::memmove(map + p - 1, map + p, static_cast<std::size_t>(n - p) * 2);
}

// The inverse of the order: for records 3, 1, 2 in that order, entry 3 becomes 1, entry 1 becomes
// 2 and entry 2 becomes 3. Numbers not in the list stay 0. With a filter on, the saved order is
// used, so filtering a master does not change how its users sort.
void build_cmap(DBFILE& f) {
  if (!f.CMAPON || f.CMAP.empty() || f.NINDEX < 0) return;
  std::memset(f.CMAP.data(), 0, f.CMAP.size());
  auto* cmap = reinterpret_cast<std::uint16_t*>(f.CMAP.data());
  const std::size_t entries = f.CMAP.size() / 2;
  INDEX& x = *f.indexes[f.CURINDEX];
  const std::uint16_t* order = f.filter_on && !x.saved_map.empty()
                                   ? reinterpret_cast<const std::uint16_t*>(x.saved_map.data())
                                   : f.LISTMAP;
  for (int i = 1; i <= f.NUMRECL; ++i)
    if (order[i - 1] < entries) cmap[order[i - 1]] = static_cast<std::uint16_t>(i);
}

void resort_users(DBFILE& master, std::uint16_t h) { resort(master, h, 0); }

// Both places are found before either map is touched, so a failed search leaves the two maps
// agreeing. NUMRECL and the filtered count are left to the caller.
bool remove_record(DBFILE& f, INDEX& x, std::uint16_t h) {
  const int n = f.NUMRECL;
  const int p = position_of(x.positions(), n, h);
  if (p == 0)
    return fail(std::string("DEL-REC: НЕ НАЙДЕНА ССЫЛКА НА #"_cp) + std::to_string(h) +
                std::string(" В ИНДЕКСЕ #"_cp) + std::to_string(x.number));
  if (f.filter_on) {
    auto* saved = reinterpret_cast<std::uint16_t*>(x.saved_map.data());
    const int q = saved ? position_of(saved, n, h) : 0;
    if (q == 0) return fail("ОШИБКА 1 В ДУБЛИРУЮЩЕЙ КАРТЕ"_cp);
    remove_position(saved, q, n);
  }
  remove_position(x.positions(), p, n);
  return true;
}

}  // namespace internal

namespace {

// The rebuild notice, shown from kNoticeRecords records on and taken off on every way out,
// a fatal error's unwinding included, so that the saved screen is given back.
class RebuildNotice {
 public:
  RebuildNotice(const DBFILE& f, const INDEX& x) : reg_(registry()) {
    if (f.NRL < kNoticeRecords || !reg_.show_notice) return;
    reg_.show_notice(std::string("Ж Д И Т Е./Восстанавливаю индекс/"_cp), notice_name(f, x));
    shown_ = true;
  }
  ~RebuildNotice() {
    if (shown_ && reg_.hide_notice) reg_.hide_notice();
  }
  // A copy would take the notice off a second time.
  RebuildNotice(const RebuildNotice&) = delete;
  RebuildNotice& operator=(const RebuildNotice&) = delete;

 private:
  Registry& reg_;
  bool shown_ = false;
};

// Every record of the .DAT, whole records in chunks (each read whole while other stations
// write): a live one goes into the caches, its text run into TMAP and its number into m
// (physical order), counted in `live`, and is noted as seen; the deleted ones' numbers go,
// ascending, into `deleted`.
bool scan_dat(DBFILE& f, std::uint16_t* m, int& live, std::vector<std::uint16_t>& deleted) {
  // A chunk holds as many whole records as fit in 65536 bytes, but at least one: RECLEN 10 gives
  // 6553. The inner max keeps a zero length from dividing by zero.
  const std::uint32_t per_chunk = std::max<std::uint32_t>(1, 65536 / std::max<std::uint16_t>(f.RECLEN, 1));
  std::vector<std::uint8_t> chunk;
  live = 0;
  for (std::uint32_t h = 1; h <= f.NRL;) {
    const std::uint32_t count = std::min(per_chunk, f.NRL - h + 1);
    chunk.resize(static_cast<std::size_t>(count) * f.RECLEN);
    if (f.MODE == TMM || !f.DATOPEN || !read_dat_records(f, h, count, chunk.data()))
      return fail("READ ERROR DURING INDEXSCAN IN " + f.DATNAME);
    for (std::uint32_t i = 0; i < count; ++i, ++h) {
      const std::uint8_t* record = chunk.data() + static_cast<std::size_t>(i) * f.RECLEN;
      if (record[0] != 0) {
        deleted.push_back(static_cast<std::uint16_t>(h));
        forget_seen(f, h);
        continue;
      }
      note_seen(f, h, record);
      if (!mark_text_run(f, record, h)) return false;
      store_all(f, record, h);
      m[live++] = static_cast<std::uint16_t>(h);
    }
  }
  return true;
}

}  // namespace

// Without scan_disk the keys must already be cached: the current list is copied and sorted in
// memory. With it, the caches are filled from the file first, and the sort has to wait until the
// scan ends because it compares cached values.
bool INDEXSCAN(DBFILE& f, INDEX& x, bool scan_disk) {
  const RebuildNotice notice(f, x);
  std::uint16_t* m = x.positions();
  if (!scan_disk) {
    std::copy(f.LISTMAP, f.LISTMAP + f.NUMRECL, m);
    sort_positions(f, x, m, 1, f.NUMRECL);
    return true;
  }
  // The live records to the front, the deleted ones after them (the free tail), then the
  // live part sorted.
  int live = 0;
  std::vector<std::uint16_t> deleted;
  if (!scan_dat(f, m, live, deleted)) return false;
  std::copy(deleted.begin(), deleted.end(), m + live);
  sort_positions(f, x, m, 1, live);
  // The main index sets the number of live records; a later index that scans the disk must find
  // the same number, since all maps share NUMRECL.
  if (x.number == 0)
    f.NUMRECL = static_cast<std::uint16_t>(live);
  else if (live != f.NUMRECL)
    return fail("NRL<>NUMRECL!");
  return true;
}

bool SET_INDEX(DBFILE& f, INDEX& x, std::string_view key_list, std::string_view postfix_in) {
  if (!check_get(f)) return false;
  for (char c : postfix_in)
    if (!postfix_char_ok(c)) return fail("SET_INDEX: ILLEGAL POSTFIX: " + std::string(postfix_in));
  if (f.filter_on) return fail("SET_INDEX: ЗАПРЕЩЕНА УСТАНОВКА НОВЫХ ИНДЕКСОВ ПРИ УСТАНОВЛЕННОМ ФИЛЬТРЕ"_cp);
  // Cut to two characters and put in upper case before the comparison, so "ab1" clashes with an
  // installed "AB".
  const std::string postfix = support::upcased(postfix_in.substr(0, 2));
  if (!postfix.empty())
    for (int i = 0; i <= f.NINDEX; ++i)
      if (f.indexes[i]->postfix == postfix)
        return fail("INDEX " + postfix + " ALREADY INSTALLED IN FILE " + f.DATNAME + " AS #" +
                    std::to_string(i));
  if (f.NINDEX >= kMaxExtraIndexes) return fail("TOO MANY INDEXES");
  const int number = f.NINDEX + 1;

  // Both lists are checked before anything is created.
  std::vector<KeyItem> cash_items;
  const bool main = postfix == "00";
  if (main && parse_key_list(f, f.CASHLIST, false, cash_items) != KeyListError::none)
    return fail("INVALID LIST OF CASH VARIABLES :" + f.CASHLIST);
  std::vector<KeyItem> keys;
  std::string culprit;
  switch (parse_key_list(f, key_list, true, keys, &culprit)) {
    case KeyListError::none: break;
    case KeyListError::invalid: return fail("INVALID LIST OF INDEX VARIABLES :" + std::string(key_list));
    case KeyListError::no_order:
      return fail("SET_INDEX: " + culprit + " OF TYPE " +
                  std::string(1, kTypeLetters[f.var(find_var(f, culprit)).type]) +
                  " CAN'T BE A KEY IN FILE " + f.DATNAME);
  }

  for (const KeyItem& k : cash_items)
    if (!f.cash_of(k.variable) && !INIT_CASH(f, k.variable, k.inline_string)) return false;
  // x is not registered in f until its scan has succeeded, so a failure below leaves NINDEX and
  // the current index alone, though caches already created stay. f then keeps the address of x,
  // which must outlive that use and not move.
  x = INDEX{};
  x.postfix = postfix;
  x.key_list = std::string(key_list);
  x.key_count = static_cast<std::uint8_t>(keys.size());
  x.number = static_cast<std::uint8_t>(number);
  x.all_keys_cached = true;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!f.cash_of(keys[i].variable)) {
      if (!INIT_CASH(f, keys[i].variable, keys[i].inline_string)) return false;
      // A cache created just now holds no values of the existing records yet, so INDEXSCAN has to
      // read the disk.
      x.all_keys_cached = false;
    }
    x.key_cash[i] = f.LITCASH.data()[keys[i].variable - 1];
    x.descending[i] = keys[i].descending;
  }
  x.map = support::GET_ZERO_AREA(static_cast<std::uint16_t>(f.CAPACITY * 2), " INDEX MAP");
  if (f.CAPACITY > 0 && x.map.empty()) return false;
  if (!INDEXSCAN(f, x, !x.all_keys_cached || number == 0)) return false;
  f.NINDEX = static_cast<std::int8_t>(number);
  f.indexes[number] = &x;
  // The first index is installed directly, because USE_INDEX needs a current index and list to
  // switch from.
  if (number == 0) {
    f.CURINDEX = 0;
    f.LISTMAP = x.positions();
  } else {
    USE_INDEX(f, x);
  }
  return true;
}

// Makes x the current index while the current record stays the same physical one; its position is
// looked up again in the new map.
void USE_INDEX(DBFILE& f, INDEX& x) {
  INDEX* old = f.indexes[f.CURINDEX];
  if (old == &x) return;
  const std::uint16_t remembered = f.NOWrecL ? f.LISTMAP[f.NOWrecL - 1] : 0;
  std::uint16_t* to = x.positions();
  // The free numbers beyond NUMRECL are taken over from the outgoing map, as the tail of x may be
  // out of date.
  for (int p = f.NUMRECL + 1; p <= f.CAPACITY; ++p) to[p - 1] = f.LISTMAP[p - 1];
  f.CURINDEX = x.number;
  f.LISTMAP = to;
  f.NOWrecL = remembered ? static_cast<std::uint16_t>(position_of(to, f.NUMRECL, remembered)) : 0;
  if (f.CMAPON) {
    // The table must be rebuilt first, since the users' comparisons read it.
    build_cmap(f);
    // The users' orders on this file's codes change with its order: they follow at once.
    resort_users(f, 0);
  }
}

// A negative NINDEX means no index is installed, and then nothing happens.
void USE_MAIN_INDEX(DBFILE& f) {
  if (f.NINDEX >= 0) USE_INDEX(f, f.main_index);
}

}  // namespace db
