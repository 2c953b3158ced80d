#include "db/filter.h"

#include <algorithm>
#include <cstring>

#include "db/codifier.h"
#include "db/current_record.h"
#include "db/errors.h"
#include "db/index.h"
#include "db/physical.h"
#include "db/records.h"
#include "support/memory.h"

namespace db {

namespace {

bool bit_of(std::span<const std::uint8_t> bits, std::uint32_t h) {
  return h / 8 < bits.size() && (bits[h / 8] >> (h % 8)) & 1;
}

// The bitmap of the list records that satisfy the predicate, each read (GET_RECORD when
// from_disk, else GET_CASH) without following links. A record another station has deleted
// does not satisfy it (`gone` then says so). The buffer is given back: the current record
// read again or, with none (or the current one deleted elsewhere), the buffer as it was (it
// may hold a record being made).
bool evaluate(DBFILE& f, const FilterPredicate& predicate, bool from_disk, support::Area& bits, bool& gone) {
  bits = support::GET_ZERO_AREA(static_cast<std::uint16_t>(std::min<std::uint32_t>(f.NRL / 8 + 1, 65521)),
                                "КАРТЫ ФИЛЬТРА"_cp);
  if (bits.empty()) return false;
  const int current = f.NOWrecL;
  const auto read = [&](int p) {
    if (from_disk ? GET_RECORD(f, p) : GET_CASH(f, p)) return true;
    gone = gone || f.elsewhere != Elsewhere::none;
    return false;
  };
  {
    const CurrentRecordScope keep(f);
    const internal::LinksSuspended quiet(f);
    for (int p = 1; p <= f.NUMRECL; ++p) {
      if (!read(p)) {
        if (f.elsewhere == Elsewhere::none) return false;
        continue;
      }
      if (predicate && predicate()) {
        const std::uint16_t h = f.LISTMAP[p - 1];
        bits.data()[h / 8] |= static_cast<std::uint8_t>(1u << (h % 8));
      }
    }
  }
  return current == 0 || read(current) || f.elsewhere != Elsewhere::none;
}

// Every index gets its saved map, all of them or none.
bool allocate_saved_maps(DBFILE& f) {
  support::set_allocate_then_check();
  for (int i = 0; i <= f.NINDEX; ++i) {
    INDEX& x = *f.indexes[i];
    x.saved_map = support::GET_ZERO_AREA(static_cast<std::uint16_t>(f.CAPACITY * 2), "ДОП. КАРТЫ ИНДЕКСА"_cp);
    if (f.CAPACITY > 0 && x.saved_map.empty()) {
      support::set_check_first();
      for (int j = 0; j < i; ++j) f.indexes[j]->saved_map.reset();
      return false;
    }
  }
  support::set_check_first();
  return true;
}

// The index's order kept in its saved map, and its map in two parts: the records the bitmap
// marks (count of them) first, then the others, each part in index order.
void split_order(DBFILE& f, INDEX& x, std::span<const std::uint8_t> bitmap, int count) {
  std::uint16_t* m = x.positions();
  auto* saved = reinterpret_cast<std::uint16_t*>(x.saved_map.data());
  std::copy(m, m + f.CAPACITY, saved);
  int yes = 0, no = count;
  for (int p = 1; p <= f.NUMRECL; ++p) {
    const std::uint16_t h = saved[p - 1];
    m[(bit_of(bitmap, h) ? yes++ : no++)] = h;
  }
}

}  // namespace

bool set_filter(DBFILE& f, FilterPredicate predicate, bool from_disk, std::span<const std::uint8_t> bitmap) {
  if (!internal::check_get(f)) return false;
  if (!reset_filter(f)) return false;
  const std::uint16_t d = f.NOWrecL ? f.LISTMAP[f.NOWrecL - 1] : 0;
  support::Area own;
  bool gone = false;
  if (bitmap.empty()) {
    if (!evaluate(f, predicate, from_disk, own, gone)) return false;
    bitmap = own.bytes();
  }
  // Only list records count: a bitmap given from outside may mark other numbers.
  int count = 0;
  for (int p = 1; p <= f.NUMRECL; ++p) count += bit_of(bitmap, f.LISTMAP[p - 1]);
  if (!allocate_saved_maps(f)) return false;
  for (int i = 0; i <= f.NINDEX; ++i) split_order(f, *f.indexes[i], bitmap, count);
  f.LISTMAP = f.indexes[f.CURINDEX]->positions();
  f.own_filtcount = static_cast<std::uint16_t>(count);
  f.FILTCOUNT = &f.own_filtcount;
  f.filter_on = true;
  if (d == 0)
    f.NOWrecL = 0;
  else if (bit_of(bitmap, d))
    f.NOWrecL = static_cast<std::uint16_t>(internal::position_of(f.LISTMAP, count, d));
  else
    f.NOWrecL = static_cast<std::uint16_t>(count);
  f.filter_predicate = std::move(predicate);
  f.filter_from_disk = from_disk;
  f.elsewhere = gone ? Elsewhere::deleted : Elsewhere::none;
  return true;
}

bool reset_filter(DBFILE& f) {
  if (!f.filter_on) return true;
  const std::uint16_t remembered = f.NOWrecL ? f.LISTMAP[f.NOWrecL - 1] : 0;
  f.filter_on = false;
  bool ok = true;
  support::set_allocate_then_check();
  for (int i = 0; i <= f.NINDEX; ++i) {
    INDEX& x = *f.indexes[i];
    if (x.saved_map.empty()) {
      if (f.NUMRECL > 0 || f.CAPACITY > 0)
        ok = fail(std::string("ОШ ОСВ КАРТЫ "_cp) + x.postfix + std::string(" в "_cp) + f.DATNAME +
                  std::string(" при reset_filter"_cp));
      continue;
    }
    std::memcpy(x.map.data(), x.saved_map.data(), static_cast<std::size_t>(f.NUMRECL) * 2);
    x.saved_map.reset();
  }
  support::set_check_first();
  f.LISTMAP = f.indexes[f.CURINDEX]->positions();
  f.FILTCOUNT = &f.NUMRECL;
  f.filter_predicate = nullptr;
  f.NOWrecL =
      remembered ? static_cast<std::uint16_t>(internal::position_of(f.LISTMAP, f.NUMRECL, remembered)) : 0;
  return ok;
}

}  // namespace db
