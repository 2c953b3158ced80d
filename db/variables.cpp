#include "db/variables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "db/errors.h"
#include "db/real48.h"
#include "support/dates.h"
#include "support/numbers.h"
#include "support/strings.h"

namespace db {

using namespace internal;

namespace internal {

void read_bytes(const std::uint8_t* record, const Parlit& p, void* out, int n) {
  const int k = std::min<int>(n, p.width);
  std::memcpy(out, record + p.offset, k);
  // A variable narrower than n fills only the front of out, so the tail must be cleared: with n =
  // 6 and width 4, the last two bytes become 0.
  if (k < n) std::memset(static_cast<std::uint8_t*>(out) + k, 0, n - k);
}

void write_bytes(std::uint8_t* record, const Parlit& p, const void* in, int n) {
  std::memcpy(record + p.offset, in, std::min<int>(n, p.width));
}

std::string read_string(const std::uint8_t* record, const Parlit& p) {
  if (p.width == 0) return {};
  // The length byte comes from the record and may exceed the field: at width 11, a length byte of
  // 200 still gives 10 characters.
  const int n = std::min<int>(record[p.offset], p.width - 1);
  return std::string(reinterpret_cast<const char*>(record + p.offset + 1), n);
}

void write_string(std::uint8_t* record, const Parlit& p, std::string_view s) {
  if (p.width == 0) return;
  // Longer text is cut. The width of 0 must be gone by here, or the unsigned subtraction would
  // wrap to a huge limit.
  const std::size_t n = std::min<std::size_t>(s.size(), p.width - 1u);
  std::uint8_t* at = record + p.offset;
  at[0] = static_cast<std::uint8_t>(n);
  std::memcpy(at + 1, s.data(), n);
  // Clears what a longer earlier string left behind: "AB" at width 6 is stored as 2, 'A', 'B', 0,
  // 0, 0.
  std::memset(at + 1 + n, 0, p.width - 1 - n);
}

std::uint16_t read_u16(const std::uint8_t* record, const Parlit& p) {
  // Starts at zero so that a one-byte variable reads with a high byte of 0.
  std::uint8_t b[2] = {0, 0};
  std::memcpy(b, record + p.offset, std::min<int>(2, p.width));
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

void write_u16(std::uint8_t* record, const Parlit& p, std::uint16_t v) {
  const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
  std::memcpy(record + p.offset, b, std::min<int>(2, p.width));
}

long read_int(const std::uint8_t* record, const Parlit& p) {
  switch (p.type) {
    case kTypeI: return static_cast<std::int16_t>(read_u16(record, p));
    case kTypeB: return p.width ? record[p.offset] : 0;
    case kTypeR: return std::lround(read_real(record, p));
    default: return read_u16(record, p);
  }
}

void write_int(std::uint8_t* record, const Parlit& p, long v) {
  if (p.type == kTypeB) {
    if (p.width) record[p.offset] = static_cast<std::uint8_t>(v);
  } else if (p.type == kTypeR) {
    write_real(record, p, static_cast<double>(v));
  } else if (p.type != kTypeS) {
    write_u16(record, p, static_cast<std::uint16_t>(v));
  }
}

double read_real(const std::uint8_t* record, const Parlit& p) {
  Real48 r{};
  read_bytes(record, p, r.data(), 6);
  return real48_to_double(r);
}

void write_real(std::uint8_t* record, const Parlit& p, double v) {
  Real48 r{};
  double_to_real48(v, r);
  write_bytes(record, p, r.data(), 6);
}

std::string integer_text(long v, int width) {
  return support::LONG_STR_W(static_cast<std::int32_t>(v), width);
}

std::string real_text(double x, int width, int decimals) {
  std::string s = support::REAL_STR(x, decimals);
  // The comparison also keeps width - s.size() from wrapping when the text is already wider than
  // the field.
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
  return s;
}

}  // namespace internal

Var::Var(const DBFILE& f, std::string_view name, std::string_view types) {
  const int v = find_var(f, name);
  if (v == 0) {
    fail("VARIABLE " + std::string(name) + " NOT FOUND IN " + f.DATNAME);
    return;
  }
  const std::uint8_t type = f.var(v).type;
  if (type >= kTypeLetters.size() || types.find(kTypeLetters[type]) == std::string_view::npos) {
    fail("VARIABLE " + std::string(name) + " MUST BE OF TYPE " + std::string(types) + " IN " + f.DATNAME);
    return;
  }
  number_ = v;
  type_ = type;
  entry_ = f.var(v);
}

bool GET_VAR(DBFILE& f, int ilit, void* dest) {
  if (ilit < 1 || ilit > f.NLIT) return fail("ILLEGAL ILIT IN GET_VAR :" + std::to_string(ilit));
  const Parlit& p = f.var(ilit);
  std::memcpy(dest, f.record() + p.offset, p.width);
  return true;
}

bool PUT_VAR(DBFILE& f, int ilit, const void* src) {
  if (ilit < 1 || ilit > f.NLIT) return fail("ILLEGAL ILIT IN PUT_VAR :" + std::to_string(ilit));
  const Parlit& p = f.var(ilit);
  std::memcpy(f.record() + p.offset, src, p.width);
  return true;
}

long get_int(const DBFILE& f, int ilit) {
  if (ilit < 1 || ilit > f.NLIT) return 0;
  return read_int(f.BUFFER.data(), f.var(ilit));
}

void put_int(DBFILE& f, int ilit, long v) {
  if (ilit < 1 || ilit > f.NLIT) return;
  write_int(f.record(), f.var(ilit), v);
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
  return read_real(f.BUFFER.data(), f.var(ilit));
}

void put_real(DBFILE& f, int ilit, double v) {
  if (ilit < 1 || ilit > f.NLIT) return;
  write_real(f.record(), f.var(ilit), v);
}

std::string VAR_TEXT(DBFILE& f, int ilit) {
  if (ilit < 1 || ilit > f.NLIT) return {};
  const Parlit& p = f.var(ilit);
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
