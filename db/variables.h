// The variables of a record buffer: reading and writing one variable at its PARLIT offset,
// in its raw form (integers little-endian, 6-byte reals, strings as length byte +
// characters, dates as 16 bits), and its display text. The bottom layer of the engine's
// record access: it touches the buffer only, never a file, a cache or an index.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/dbfile.h"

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

// The display texts shared by VAR_TEXT and the caches' CASHVAL_TEXT.
std::string integer_text(long v, int width);               // right-aligned, never cut
std::string real_text(double x, int width, int decimals);  // fixed-point, right-aligned

}  // namespace internal

}  // namespace db
