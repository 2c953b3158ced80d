#include "db/cache.h"

#include <algorithm>
#include <cstring>

#include "db/errors.h"
#include "db/real48.h"
#include "db/variables.h"
#include "support/dates.h"
#include "support/numbers.h"
#include "support/strings.h"

namespace db {

using namespace internal;

namespace {

constexpr int kMaxCashedString = 79;  // a string by reference comes back cut to this

std::string cash_name(const DBFILE& f, const CASH& c) { return f.var(c.variable).name; }

// Keeps the budget's share of a by-reference column equal to what its strings hold.
bool recharge(CASH& c, std::size_t old_cost, std::size_t new_cost) {
  if (old_cost == new_cost) return true;
  // Only the changed slot is recounted: with "AB" (3) and "XYZ" (4) charged as 7, replacing "AB"
  // by "ABCDE" (6) gives 7 - 3 + 6 = 10.
  const std::size_t total = c.string_bytes.bytes() - old_cost + new_cost;
  c.string_bytes.release();
  if (total == 0) return true;
  c.string_bytes = support::Charge::take(total);
  if (!c.string_bytes) return fail("Мало памяти для дин. строки"_cp);
  return true;
}

// An empty string costs nothing, so the empty slots of a new or grown column need no charge.
std::size_t cost(const std::string& s) { return s.empty() ? 0 : s.size() + 1; }

// Types whose column holds the record's own bytes; S has a form of its own, and T and H
// columns hold nothing (other codes have no behaviour).
bool holds_bytes(std::uint8_t type) {
  return type == kTypeI || type == kTypeC || type == kTypeD || type == kTypeR || type == kTypeB;
}

// Physical record h's place in a column (CASH or const CASH).
template <class Cash>
auto* place_of(Cash& c, std::uint32_t h) {
  // Physical numbers start at 1: record 3 of a 6-byte column begins at byte 12. The caller must
  // have ruled out h 0, which would wrap to a huge offset.
  return c.values.data() + static_cast<std::size_t>(h - 1) * c.width;
}

void store_one(DBFILE& f, CASH& c, const std::uint8_t* record, std::uint32_t h) {
  const Parlit& p = f.var(c.variable);
  if (holds_bytes(p.type)) {
    read_bytes(record, p, place_of(c, h), c.width);
  } else if (p.type == kTypeS && c.inline_string) {
    const std::string s = support::fitted_right(read_string(record, p), c.width);
    std::memcpy(place_of(c, h), s.data(), c.width);
  } else if (p.type == kTypeS) {
    std::string s = support::trimmed(read_string(record, p));
    std::string& slot = c.strings[h - 1];
    if (recharge(c, cost(slot), cost(s))) slot = std::move(s);
  }
}

void load_one(DBFILE& f, const CASH& c, std::uint8_t* record, std::uint32_t h) {
  const Parlit& p = f.var(c.variable);
  if (holds_bytes(p.type)) {
    write_bytes(record, p, place_of(c, h), c.width);
  } else if (p.type == kTypeS && c.inline_string) {
    write_string(record, p, std::string_view(reinterpret_cast<const char*>(place_of(c, h)), c.width));
  } else if (p.type == kTypeS) {
    write_string(record, p, std::string_view(c.strings[h - 1]).substr(0, kMaxCashedString));
  }
}

}  // namespace

namespace internal {

std::string cash_form(const DBFILE& f, const CASH& c, const std::uint8_t* record) {
  const Parlit& p = f.var(c.variable);
  if (p.type == kTypeS && c.inline_string) return support::fitted_right(read_string(record, p), c.width);
  if (p.type == kTypeS) return support::trimmed(read_string(record, p));
  std::string v(c.width, '\0');
  if (holds_bytes(p.type)) read_bytes(record, p, v.data(), c.width);
  return v;
}

std::uint16_t cached_u16(const CASH& c, std::uint32_t h) {
  const std::uint8_t* v = place_of(c, h);
  // The low byte comes first: 0x2C, 0x01 is 300. In a 1-byte column the next byte belongs to
  // record h + 1, so it is left out.
  return static_cast<std::uint16_t>(v[0] | (c.width > 1 ? v[1] << 8 : 0));
}

std::string cash_text(const DBFILE& f, const CASH& c, std::uint32_t h) {
  if (h == 0 || h > f.NRL || h > f.CAPACITY) return {};
  const Parlit& p = f.var(c.variable);
  const std::uint8_t* v = place_of(c, h);
  const std::uint16_t u16 = cached_u16(c, h);
  switch (p.type) {
    case kTypeI: return integer_text(static_cast<std::int16_t>(u16), p.length);
    case kTypeC: return integer_text(u16, p.length);
    case kTypeR: return real_text(real48_to_double(v), p.length, p.decimals);
    case kTypeS:
      return c.inline_string ? std::string(reinterpret_cast<const char*>(v), c.width) : c.strings[h - 1];
    case kTypeD: return support::DATE_TEXT(u16);
    case kTypeB: return support::LONG_STR(v[0]);
    default: return {};
  }
}

// For a string by reference the 4 bytes are only counted, yet they limit the file to 65521 / 4 =
// 16380 places. An inline string with display length 0 gets width 0 and so cannot be cached
// either.
int cash_width(const Parlit& p, bool inline_string) {
  switch (p.type) {
    case kTypeI:
    case kTypeD:
    case kTypeC:
    case kTypeT:
    case kTypeH: return 2;
    case kTypeR: return 6;
    case kTypeB: return 1;
    case kTypeS: return inline_string ? p.length : 4;
    default: return 0;  // U, and codes outside the table
  }
}

void store_all(DBFILE& f, const std::uint8_t* record, std::uint32_t h) {
  if (h == 0 || h > f.CAPACITY) return;
  for (int i = 0; i < f.cash_count; ++i) store_one(f, f.caches[f.cash_order[i] - 1], record, h);
}

void shrink_to(DBFILE& f, std::uint16_t places) {
  for (int i = 0; i < f.cash_count; ++i) {
    CASH& c = f.caches[i];
    // INIT_CASH passes fewer places than CAPACITY, which every existing column already fits, so
    // the product stays within 16 bits. CAPACITY itself is left for the caller to lower.
    const auto new_size = static_cast<std::uint16_t>(places * c.width);
    if (c.values.size() > new_size)
      support::DEC_AREA(c.values, static_cast<std::uint16_t>(c.values.size()), new_size);
    if (!c.inline_string && c.strings.size() > places) {
      std::size_t dropped = 0;
      for (std::size_t k = places; k < c.strings.size(); ++k) dropped += cost(c.strings[k]);
      recharge(c, dropped, 0);
      c.strings.resize(places);
    }
  }
  for (int i = 0; i <= f.NINDEX; ++i) {
    for (support::Area* a : {&f.indexes[i]->map, &f.indexes[i]->saved_map}) {
      const auto new_size = static_cast<std::uint16_t>(places * 2);
      if (a->size() > new_size) support::DEC_AREA(*a, static_cast<std::uint16_t>(a->size()), new_size);
    }
  }
  // LISTMAP points into the current index's map, so it is taken afresh after the resizing. Before
  // the first index exists there is no map to point at.
  if (f.NINDEX >= 0) f.LISTMAP = f.indexes[f.CURINDEX]->positions();
}

bool grow(DBFILE& f) {
  if (f.STEP == 0) return fail(std::string("Слишком много записей в файле "_cp) + f.DATNAME);
  long smallest = kMaxColumnBytes;
  for (int i = 0; i < f.cash_count; ++i) {
    CASH& c = f.caches[i];
    const auto count = static_cast<std::uint16_t>(c.values.size() / c.width);
    const std::uint16_t n = support::EXTEND_AREA(c.values, c.width, count, f.STEP,
                                                 std::string("РАСШИРЕНИЯ CASH-VAR "_cp) + cash_name(f, c));
    if (n <= count) return false;
    if (!c.inline_string) c.strings.resize(n);
    // A record needs a place in every array, so the shortest one decides: if one column reaches
    // 300 places and another 250, CAPACITY becomes 250.
    smallest = std::min<long>(smallest, n);
  }
  for (int i = 0; i <= f.NINDEX; ++i) {
    INDEX& x = *f.indexes[i];
    for (support::Area* a : {&x.map, &x.saved_map}) {
      // Without a filter saved_map is not in use, and counting it would pull the common capacity
      // down.
      if (a == &x.saved_map && !f.filter_on) continue;
      const auto count = static_cast<std::uint16_t>(a->size() / 2);
      const std::uint16_t n = support::EXTEND_AREA(*a, 2, count, f.STEP, "INDEX MAP");
      if (n <= count) return false;
      smallest = std::min<long>(smallest, n);
    }
  }
  const auto old_capacity = f.CAPACITY;
  f.CAPACITY = static_cast<std::uint16_t>(smallest);
  // CMAP keeps a place for every physical number 0..CAPACITY (as far as one area holds).
  if (f.CMAPON && !f.CMAP.empty()) {
    const auto count = static_cast<std::uint16_t>(f.CMAP.size() / 2);
    // One entry more than CAPACITY, because number 0 has a place too; the area limit caps it at
    // 65521 / 2 = 32760 entries.
    const long wanted = std::min<long>(f.CAPACITY + 1L, kMaxColumnBytes / 2);
    if (wanted > count &&
        support::EXTEND_AREA(f.CMAP, 2, count, static_cast<std::uint16_t>(wanted - count), "CMAP") <= count)
      return false;
  }
  f.LISTMAP = f.indexes[f.CURINDEX]->positions();
  // The new places join the free tail under their own numbers: growing from 100 to 150 writes
  // 101..150 at positions 101..150.
  for (std::uint32_t p = old_capacity + 1u; p <= f.CAPACITY; ++p)
    f.LISTMAP[p - 1] = static_cast<std::uint16_t>(p);
  return true;
}

}  // namespace internal

bool INIT_CASH(DBFILE& f, int a, bool inline_string) {
  if (a < 1 || a > kMaxVariables || a > f.NLIT)
    return fail("ILLEGAL ILIT IN INIT_CASH :" + std::to_string(a));
  if (f.cash_count >= kMaxCaches) return fail("TOO MANY CASHES IN " + f.DEFNAME);
  const Parlit& p = f.var(a);
  std::uint8_t master = 0;
  for (int i = 0; i < f.link_count; ++i)
    if (f.links[i].variable == a) master = f.links[i].master_slot;
  if (p.type == kTypeC && master == 0)
    return fail(std::string("НЕУДОВЛЕТВОРЕННЫЙ КОДИФИКАТОР "_cp) + p.name + std::string(" В "_cp) +
                f.DATNAME);
  const bool is_inline = p.type == kTypeS && inline_string;
  const int width = cash_width(p, is_inline);
  const std::string refusal = std::string("Ошибка кэширования CASH "_cp) + p.name + " IN FILE " + f.DATNAME;
  if (width == 0) return fail(refusal);  // U (and unknown codes) cannot be cached
  const int bound = kMaxColumnBytes / width;
  if (f.NRL > static_cast<std::uint32_t>(bound)) return fail(refusal);
  if (bound < f.CAPACITY) {
    shrink_to(f, static_cast<std::uint16_t>(bound));
    f.CAPACITY = static_cast<std::uint16_t>(bound);
  }
  if (bound < f.MAXREC) f.MAXREC = static_cast<std::uint16_t>(bound);

  CASH& c = f.caches[f.cash_count];
  c = CASH{};
  c.variable = static_cast<std::uint16_t>(a);
  c.type = p.type;
  c.width = static_cast<std::uint8_t>(width);
  c.master_slot = master;
  c.inline_string = is_inline;
  c.values = support::GET_ZERO_AREA(static_cast<std::uint16_t>(width * f.CAPACITY),
                                    " CASH " + p.name + " IN FILE " + f.DATNAME);
  if (f.CAPACITY > 0 && c.values.empty()) return false;
  if (p.type == kTypeS && !is_inline) c.strings.assign(f.CAPACITY, std::string());
  ++f.cash_count;
  f.LITCASH.data()[a - 1] = f.cash_count;
  f.cash_order[f.cash_count - 1] = f.cash_count;
  return true;
}

bool GETALLCASH(DBFILE& f, std::uint32_t h) {
  if (h == 0 || h > f.NRL)
    return fail("ILLEGAL HREC IN GETALLCASH: " + std::to_string(h) + " IN " + f.DEFNAME);
  // Such a record has no place in the columns, so the buffer stays as it was.
  if (h > f.CAPACITY) return true;
  for (int i = 0; i < f.cash_count; ++i) load_one(f, f.caches[f.cash_order[i] - 1], f.record(), h);
  return true;
}

bool GETCASHVAL(DBFILE& f, int ilit, int irec, std::string& dest) {
  dest.clear();
  CASH* c = ilit >= 1 && ilit <= f.NLIT ? f.cash_of(ilit) : nullptr;
  if (!c) return fail("ILLEGAL GETCASHVAL :" + std::to_string(ilit) + " IN FILE " + f.DATNAME);
  const std::uint32_t h = irec >= 1 && irec <= f.NUMRECL ? f.LISTMAP[irec - 1] : 0;
  const Parlit& p = f.var(ilit);
  if (p.type == kTypeS) {
    std::string s;
    if (c->inline_string)
      s = h ? std::string(reinterpret_cast<const char*>(place_of(*c, h)), c->width)
            : std::string(c->width, ' ');
    else if (h)
      s = c->strings[h - 1];
    dest.push_back(static_cast<char>(s.size()));
    dest += s;
  } else if (h) {
    dest.assign(reinterpret_cast<const char*>(place_of(*c, h)), c->width);
  } else {
    dest.assign(c->width, '\0');
  }
  return true;
}

std::uint16_t GETCASHVAL16(DBFILE& f, int ilit, int irec) {
  std::string v;
  if (!GETCASHVAL(f, ilit, irec, v) || v.size() < 2) return 0;
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(v[0]) | (static_cast<std::uint8_t>(v[1]) << 8));
}

std::string CASHVAL_TEXT(DBFILE& f, int n, std::uint32_t h) {
  // n counts caches in creation order; it is not a variable number.
  if (n < 1 || n > f.cash_count) return {};
  return cash_text(f, f.caches[n - 1], h);
}

}  // namespace db
