// The variables of a record buffer: reading and writing one variable at its PARLIT offset,
// in its raw form (integers little-endian, 6-byte reals, strings as length byte +
// characters, dates as 16 bits), and its display text; and the typed handles through which
// the application names its variables. The bottom layer of the engine's record access: it
// touches the buffer only, never a file, a cache or an index.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "db/dbfile.h"
#include "db/record_image.h"

namespace db {

// The variable's PARLIT width bytes between the buffer and the caller; a number outside
// 1..NLIT: "ILLEGAL ILIT IN GET_VAR :" (PUT_VAR) + ilit.
bool GET_VAR(DBFILE& f, int ilit, void* dest);
bool PUT_VAR(DBFILE& f, int ilit, const void* src);

// The variable as display text: I and C as integers, empty when 0; R fixed-point with its
// decimals, empty when it rounds to nothing; D the date text; B an integer, empty when 0;
// S as stored. I, R, B and C are trimmed and padded on the right to the display length.
std::string VAR_TEXT(DBFILE& f, int ilit);

// Typed access to the buffer's variables (I, B, C, D, H, T as integers; S as text cut to
// its capacity; R as a real). A number outside 1..NLIT reads as 0 or "" and writes nothing.
long get_int(const DBFILE& f, int ilit);
void put_int(DBFILE& f, int ilit, long v);
std::string get_str(const DBFILE& f, int ilit);
void put_str(DBFILE& f, int ilit, std::string_view s);
double get_real(const DBFILE& f, int ilit);
void put_real(DBFILE& f, int ilit, double v);

namespace internal {

// Raw access to a variable in a record, clamped to the variable's width: n bytes at its
// offset, the rest zero.
void read_bytes(const std::uint8_t* record, const Parlit& p, void* out, int n);
void write_bytes(std::uint8_t* record, const Parlit& p, const void* in, int n);
// A string variable of a record (length byte clamped to the capacity).
std::string read_string(const std::uint8_t* record, const Parlit& p);
void write_string(std::uint8_t* record, const Parlit& p, std::string_view s);
std::uint16_t read_u16(const std::uint8_t* record, const Parlit& p);
void write_u16(std::uint8_t* record, const Parlit& p, std::uint16_t v);
// The typed access of get_int, put_int, get_real and put_real on a record's bytes.
long read_int(const std::uint8_t* record, const Parlit& p);
void write_int(std::uint8_t* record, const Parlit& p, long v);
double read_real(const std::uint8_t* record, const Parlit& p);
void write_real(std::uint8_t* record, const Parlit& p, double v);

// The display texts shared by VAR_TEXT and the caches' CASHVAL_TEXT.
std::string integer_text(long v, int width);               // right-aligned, never cut
std::string real_text(double x, int width, int decimals);  // fixed-point, right-aligned

}  // namespace internal

// A handle on one variable of a file: its number (ILIT), type code and variable table entry,
// found by its name once, when the file opens, so that code names variables and never
// numbers them, and an access goes to the variable's bytes without decoding its entry. The
// handle keeps no file: the one it was resolved in is passed to every access, or an image of
// one of its records (record_image.h). Each kind
// takes the types whose values it reads and writes:
//   IntVar   I, B, C, H as int      TextVar  S as text (cut to the capacity)
//   RealVar  R as double            DateVar  D as a packed date
// Resolving a name the file lacks is fatal, "VARIABLE " + name + " NOT FOUND IN " +
// DATNAME; a variable of another type, "VARIABLE " + name + " MUST BE OF TYPE " + letters
// + " IN " + DATNAME. In the error modes that return, the handle names no variable: reads
// give 0 or "" and writes do nothing. A default handle names no variable either.
class Var {
 public:
  Var() = default;
  int number() const { return number_; }
  std::uint8_t type() const { return type_; }
  // The display text (VAR_TEXT).
  std::string text(DBFILE& f) const { return VAR_TEXT(f, number_); }

 protected:
  // The variable `name` of f, whose type letter must be one of `types`.
  Var(const DBFILE& f, std::string_view name, std::string_view types);

  // The entry the handle was resolved with, for a buffer of f: nullptr unless the handle
  // names a variable of f's table and the entry lies inside f's buffer (a handle is used
  // with the file it was resolved in, or one of the same descriptor).
  const Parlit* entry_in(const DBFILE& f) const {
    return number_ >= 1 && number_ <= f.NLIT && entry_.offset + entry_.width <= f.BUFFER.size() ? &entry_
                                                                                                 : nullptr;
  }

 private:
  int number_ = 0;
  std::uint8_t type_ = 0;
  Parlit entry_;
};

class IntVar : public Var {
 public:
  IntVar() = default;
  IntVar(const DBFILE& f, std::string_view name) : Var(f, name, "IBCH") {}
  int get(const DBFILE& f) const {
    const Parlit* p = entry_in(f);
    return p ? static_cast<int>(internal::read_int(f.BUFFER.data(), *p)) : 0;
  }
  void put(DBFILE& f, int v) const {
    if (const Parlit* p = entry_in(f)) internal::write_int(f.record(), *p, v);
  }
  int get(const RecordImage& r) const { return static_cast<int>(r.get_int(number())); }
  void put(RecordImage& r, int v) const { r.put_int(number(), v); }
};

class TextVar : public Var {
 public:
  TextVar() = default;
  TextVar(const DBFILE& f, std::string_view name) : Var(f, name, "S") {}
  std::string get(const DBFILE& f) const {
    const Parlit* p = entry_in(f);
    return p ? internal::read_string(f.BUFFER.data(), *p) : std::string();
  }
  void put(DBFILE& f, std::string_view s) const {
    if (const Parlit* p = entry_in(f)) internal::write_string(f.record(), *p, s);
  }
  std::string get(const RecordImage& r) const { return r.get_str(number()); }
  void put(RecordImage& r, std::string_view s) const { r.put_str(number(), s); }
};

class RealVar : public Var {
 public:
  RealVar() = default;
  RealVar(const DBFILE& f, std::string_view name) : Var(f, name, "R") {}
  double get(const DBFILE& f) const {
    const Parlit* p = entry_in(f);
    return p ? internal::read_real(f.BUFFER.data(), *p) : 0;
  }
  void put(DBFILE& f, double v) const {
    if (const Parlit* p = entry_in(f)) internal::write_real(f.record(), *p, v);
  }
  double get(const RecordImage& r) const { return r.get_real(number()); }
  void put(RecordImage& r, double v) const { r.put_real(number(), v); }
};

class DateVar : public Var {
 public:
  DateVar() = default;
  DateVar(const DBFILE& f, std::string_view name) : Var(f, name, "D") {}
  std::uint16_t get(const DBFILE& f) const {
    const Parlit* p = entry_in(f);
    return p ? static_cast<std::uint16_t>(internal::read_int(f.BUFFER.data(), *p)) : 0;
  }
  void put(DBFILE& f, std::uint16_t packed) const {
    if (const Parlit* p = entry_in(f)) internal::write_int(f.record(), *p, packed);
  }
  std::uint16_t get(const RecordImage& r) const { return static_cast<std::uint16_t>(r.get_int(number())); }
  void put(RecordImage& r, std::uint16_t packed) const { r.put_int(number(), packed); }
};

// The variables base + "1" .. base + N of f (a descriptor's BASE*N), each resolved as above.
template <class V, std::size_t N>
std::array<V, N> numbered_vars(const DBFILE& f, std::string_view base) {
  std::array<V, N> vars;
  for (std::size_t i = 0; i < N; ++i) vars[i] = V(f, std::string(base) + std::to_string(i + 1));
  return vars;
}

}  // namespace db
