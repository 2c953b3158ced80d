#include "db/records.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "db/cache.h"
#include "db/codifier.h"
#include "db/errors.h"
#include "db/index.h"
#include "db/internal.h"
#include "db/real48.h"
#include "db/text.h"
#include "support/dates.h"
#include "support/locking.h"
#include "support/numbers.h"
#include "support/strings.h"

namespace db {

using namespace internal;

namespace internal {

void read_bytes(const DBFILE&, const std::uint8_t* record, const Parlit& p, void* out, int n) {
  const int k = std::min<int>(n, p.width);
  std::memcpy(out, record + p.offset, k);
  if (k < n) std::memset(static_cast<std::uint8_t*>(out) + k, 0, n - k);
}

void write_bytes(const DBFILE&, std::uint8_t* record, const Parlit& p, const void* in, int n) {
  std::memcpy(record + p.offset, in, std::min<int>(n, p.width));
}

std::string read_string(const std::uint8_t* record, const Parlit& p) {
  if (p.width == 0) return {};
  const int n = std::min<int>(record[p.offset], p.width - 1);
  return std::string(reinterpret_cast<const char*>(record + p.offset + 1), n);
}

void write_string(std::uint8_t* record, const Parlit& p, std::string_view s) {
  if (p.width == 0) return;
  const std::size_t n = std::min<std::size_t>(s.size(), p.width - 1u);
  std::uint8_t* at = record + p.offset;
  at[0] = static_cast<std::uint8_t>(n);
  std::memcpy(at + 1, s.data(), n);
  std::memset(at + 1 + n, 0, p.width - 1 - n);
}

std::uint16_t read_u16(const std::uint8_t* record, const Parlit& p) {
  std::uint8_t b[2] = {0, 0};
  std::memcpy(b, record + p.offset, std::min<int>(2, p.width));
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

void write_u16(std::uint8_t* record, const Parlit& p, std::uint16_t v) {
  const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
  std::memcpy(record + p.offset, b, std::min<int>(2, p.width));
}

std::string integer_text(long v, int width) { return support::LONG_STR_W(static_cast<std::int32_t>(v), width); }

std::string real_text(double x, int width, int decimals) {
  std::string s = support::REAL_STR(x, decimals);
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
  return s;
}

bool check_get(const DBFILE& f) {
  if (f.MODE == DEF || f.MODE == MEM)
    return fail("GET/PUT/INDEX/FILTER ARE DISABLED IN MODE " + std::string(kModeNames[f.MODE]) +
                " IN FILE " + f.DATNAME);
  return true;
}

bool check_put(const DBFILE& f) {
  if (f.MODE == RDO || f.MODE == DEF || f.MODE == MEM)
    return fail("PUT/DELETE ARE DISABLED IN MODE " + std::string(kModeNames[f.MODE]) + " IN FILE " +
                f.DEFNAME);
  return true;
}

bool flush(support::DosFile& file) {
  support::FLUSH(file);
  return true;
}

}  // namespace internal

namespace {

bool predicate_holds(DBFILE& f) { return f.filter_on && f.filter_predicate && f.filter_predicate(); }

// Inserts h into every installed index other than the current one, then into the current
// one among its n entries; returns the insertion point in the current one.
int insert_everywhere(DBFILE& f, std::uint16_t h, int n, bool satisfies) {
  for (int i = 0; i <= f.NINDEX; ++i)
    if (i != f.CURINDEX) insert_record(f, *f.indexes[i], h, n, satisfies);
  const int p = insert_record(f, *f.indexes[f.CURINDEX], h, n, satisfies);
  f.LISTMAP = f.indexes[f.CURINDEX]->positions();
  return p;
}

bool dat_write(DBFILE& f, std::uint32_t h) {
  f.record()[0] = 0;
  if (!write_physical(f, h)) return false;
  if (f.COMMIT) return flush(f.DATFILE);
  return true;
}

}  // namespace

namespace {

bool check_h(const DBFILE& f, std::uint32_t h) {
  if (h < 1 || h > f.NRL + 1) return fail("ill irec in HSEEK :" + std::to_string(h) + " IN " + f.DEFNAME);
  return true;
}

// Physical record h from the .DAT into `out` (RECLEN bytes), in one read at its place.
bool read_dat(DBFILE& f, std::uint32_t h, std::uint8_t* out) {
  if (!check_h(f, h)) return false;
  std::size_t done = 0;
  if (f.DATFILE.read_records_at(static_cast<std::uint64_t>(h - 1) * f.RECLEN, out, f.RECLEN, done) !=
          platform::dos::kOk ||
      done != f.RECLEN)
    return fail("READ ERROR IN " + f.DATNAME);
  return true;
}

}  // namespace

bool HSEEK(DBFILE& f, std::uint32_t h) {
  if (!check_h(f, h)) return false;
  if (f.DATFILE.seek(static_cast<std::uint64_t>(h - 1) * f.RECLEN) != platform::dos::kOk)
    return fail("READ ERROR IN " + f.DATNAME);
  return true;
}

bool read_physical(DBFILE& f, std::uint32_t h) {
  if (h < 1 || h > f.NRL) {
    std::memset(f.record(), 0, f.RECLEN);
  } else if (f.MODE == TMM || f.ALLCASH) {
    if (!GETALLCASH(f, h)) return false;
  } else {
    // Into a copy first: a short read leaves the buffer as it was.
    std::vector<std::uint8_t> copy(f.RECLEN);
    if (!read_dat(f, h, copy.data())) return false;
    std::memcpy(f.record(), copy.data(), f.RECLEN);
  }
  f.HREC = h;
  return true;
}

bool write_physical(DBFILE& f, std::uint32_t h) {
  if (!check_h(f, h)) return false;
  // Through the journal, so that a kill in the middle leaves the record as it was or as
  // written, even where it spans a page of the file.
  if (f.journal.write(f.DATFILE.handle(), static_cast<std::uint64_t>(h - 1) * f.RECLEN, f.record(), f.RECLEN) !=
      platform::dos::kOk)
    return fail("WRITE ERROR IN " + f.DATNAME);
  if (h > f.NRL) f.NRL = h;
  return true;
}

void CLEAR_RECORD(DBFILE& f) {
  if (!f.BUFFER.empty()) std::memset(f.record(), 0, f.RECLEN);
  if (f.TEXTON && f.TXD) CLEAR_TEXT(f);
}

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
  if (!check_get(f)) return false;
  if (irec < 0 || irec > f.NUMRECL)
    return fail("ill irec in GET_RECORD:" + std::to_string(irec) + " FROM " + f.DATNAME);
  if (f.MODE == TMM || irec == 0 || f.ALLCASH) {
    if (!GET_CASH(f, irec)) return false;
  } else {
    const std::uint16_t h = f.LISTMAP[irec - 1];
    // Read and checked before the buffer takes it: a refused read leaves it as it was.
    std::vector<std::uint8_t> copy(f.RECLEN);
    if (h > f.NRL) std::fill(copy.begin(), copy.end(), 0);
    else if (!read_dat(f, h, copy.data())) return false;
    if (copy[0] != 0) return fail("GET_RECORD -- WRONG STRUCTURE: DELETED");
    std::memcpy(f.record(), copy.data(), f.RECLEN);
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
  if (!check_put(f)) return false;
  if (f.NUMRECL >= f.MAXREC) return fail("Слишком много записей в файле "_cp + f.DATNAME);
  if (f.NUMRECL >= f.CAPACITY && f.STEP == 0)
    return fail("Слишком много записей в файле "_cp + f.DATNAME);
  if (f.TEXTON && f.TXD) {
    put_int(f, f.TEXTLIT, 0);
    put_int(f, f.TEXTLIT + 1, 0);
    if (!PUT_TEXT(f)) return false;
  }
  if (f.NUMRECL >= f.CAPACITY && !grow(f)) return false;
  const std::uint16_t h = f.LISTMAP[f.NUMRECL];
  store_all(f, f.record(), h);
  const bool satisfies = predicate_holds(f);
  f.NOWrecL = static_cast<std::uint16_t>(insert_everywhere(f, h, f.NUMRECL, satisfies));
  if (f.filter_on && satisfies) ++*f.FILTCOUNT;
  ++f.NUMRECL;
  f.HREC = h;
  if (f.MODE == TMM) f.NRL = std::max<std::uint32_t>(f.NRL, h);
  else if (!dat_write(f, h)) return false;
  build_cmap(f);
  return true;
}

bool PUT_RECORD(DBFILE& f, int irec) {
  if (!check_put(f)) return false;
  if (irec < 0 || irec > f.NUMRECL) return fail("ill irec in PUT_RECORD:" + std::to_string(irec));
  if (irec == 0) return APPEND_RECORD(f);
  if (f.TEXTON && f.TXD && !PUT_TEXT(f)) return false;
  const std::uint16_t h = f.LISTMAP[irec - 1];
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
  if (f.MODE != TMM && !dat_write(f, h)) return false;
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
  if (!check_put(f)) return false;
  if (irec <= 0 || irec > f.NUMRECL)
    return fail("ill IREC in DELETE_RECORD:" + std::to_string(irec) + " IN " + f.DEFNAME);
  const std::uint16_t h = f.LISTMAP[irec - 1];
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
  if (f.MODE != TMM) {
    f.record()[0] = 1;
    if (!check_h(f, h)) return false;
    // The mark byte alone; the journal first finishes a write a killed process left there.
    if (f.journal.write(f.DATFILE.handle(), static_cast<std::uint64_t>(h - 1) * f.RECLEN, f.record(), 1) !=
        platform::dos::kOk)
      return fail("WRITE ERROR DURING DELETE IN " + f.DATNAME);
    if (f.COMMIT && !flush(f.DATFILE)) return false;
  }
  build_cmap(f);
  return true;
}

bool DELETEC_RECORD(DBFILE& f) {
  if (f.NOWrecL == 0 || f.NOWrecL > f.NUMRECL)
    return fail("ill NOWrecL in DELETEC_RECORD:" + std::to_string(f.NOWrecL));
  return DELETE_RECORD(f, f.NOWrecL);
}

bool GET_VAR(DBFILE& f, int ilit, void* dest) {
  if (ilit < 1 || ilit > f.NLIT) return fail("ILLEGAL ILIT IN GET_VAR :" + std::to_string(ilit));
  const Parlit p = f.var(ilit);
  std::memcpy(dest, f.record() + p.offset, p.width);
  return true;
}

bool PUT_VAR(DBFILE& f, int ilit, const void* src) {
  if (ilit < 1 || ilit > f.NLIT) return fail("ILLEGAL ILIT IN PUT_VAR :" + std::to_string(ilit));
  const Parlit p = f.var(ilit);
  std::memcpy(f.record() + p.offset, src, p.width);
  return true;
}

long get_int(const DBFILE& f, int ilit) {
  if (ilit < 1 || ilit > f.NLIT) return 0;
  const Parlit p = f.var(ilit);
  const std::uint8_t* r = f.BUFFER.data();
  switch (p.type) {
    case kTypeI: return static_cast<std::int16_t>(read_u16(r, p));
    case kTypeB: return p.width ? r[p.offset] : 0;
    case kTypeR: return std::lround(get_real(f, ilit));
    default: return read_u16(r, p);
  }
}

void put_int(DBFILE& f, int ilit, long v) {
  if (ilit < 1 || ilit > f.NLIT) return;
  const Parlit p = f.var(ilit);
  if (p.type == kTypeB) {
    if (p.width) f.record()[p.offset] = static_cast<std::uint8_t>(v);
  } else if (p.type == kTypeR) {
    put_real(f, ilit, static_cast<double>(v));
  } else if (p.type != kTypeS) {
    write_u16(f.record(), p, static_cast<std::uint16_t>(v));
  }
}

std::string get_str(const DBFILE& f, int ilit) {
  if (ilit < 1 || ilit > f.NLIT) return {};
  return read_string(f.BUFFER.data(), f.var(ilit));
}

void put_str(DBFILE& f, int ilit, std::string_view s) {
  if (ilit < 1 || ilit > f.NLIT) return;
  write_string(f.record(), f.var(ilit), s);
}

double get_real(const DBFILE& f, int ilit) {
  if (ilit < 1 || ilit > f.NLIT) return 0;
  Real48 r{};
  read_bytes(f, f.BUFFER.data(), f.var(ilit), r.data(), 6);
  return real48_to_double(r);
}

void put_real(DBFILE& f, int ilit, double v) {
  if (ilit < 1 || ilit > f.NLIT) return;
  Real48 r{};
  double_to_real48(v, r);
  write_bytes(f, f.record(), f.var(ilit), r.data(), 6);
}

std::string VAR_TEXT(DBFILE& f, int ilit) {
  if (ilit < 1 || ilit > f.NLIT) return {};
  const Parlit p = f.var(ilit);
  std::string s;
  switch (p.type) {
    case kTypeI:
    case kTypeC:
    case kTypeB: {
      const long v = get_int(f, ilit);
      if (v != 0) s = integer_text(v, p.length);
      break;
    }
    case kTypeR: {
      const double x = get_real(f, ilit);
      const int d = std::min<int>(p.decimals, 10);
      if (std::fabs(x) >= 0.5 * std::pow(10.0, -d)) s = real_text(x, p.length, p.decimals);
      break;
    }
    case kTypeD: return support::DATE_TEXT(static_cast<std::uint16_t>(get_int(f, ilit)));
    case kTypeS: return get_str(f, ilit);
    default: return {};
  }
  return support::fitted_right(support::trimmed(s), p.length);
}

}  // namespace db
