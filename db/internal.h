// Pieces shared by the engine's own files; not for the application.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/dbfile.h"

namespace db::internal {

// Bytes a cache column takes per record for variable p (0: not cacheable).
int cash_width(const Parlit& p, bool inline_string);

// A variable's value in a record as its cache holds it: the column's bytes, or for a string
// by reference the trimmed string.
std::string cash_form(const DBFILE& f, const CASH& c, const std::uint8_t* record);
// The value in cache c for physical record h as display text (CASHVAL_TEXT).
std::string cash_text(const DBFILE& f, const CASH& c, std::uint32_t h);

// Every cached variable of a record (mark byte first) into the caches at physical h.
void store_all(DBFILE& f, const std::uint8_t* record, std::uint32_t h);
// Grows every cache and map by STEP places; false (reported) when it cannot.
bool grow(DBFILE& f);
// Shrinks every map and cache to `places` record places.
void shrink_to(DBFILE& f, std::uint16_t places);

// Raw access to a variable in a record buffer, clamped to the variable's width: n bytes
// at its offset, the rest zero.
void read_bytes(const DBFILE& f, const std::uint8_t* record, const Parlit& p, void* out, int n);
void write_bytes(const DBFILE& f, std::uint8_t* record, const Parlit& p, const void* in, int n);
// A string variable of a record (length byte clamped to the capacity).
std::string read_string(const std::uint8_t* record, const Parlit& p);
void write_string(std::uint8_t* record, const Parlit& p, std::string_view s);
std::uint16_t read_u16(const std::uint8_t* record, const Parlit& p);
void write_u16(std::uint8_t* record, const Parlit& p, std::uint16_t v);

// The display texts shared by VAR_TEXT and CASHVAL_TEXT.
std::string integer_text(long v, int width);          // right-aligned, never cut
std::string real_text(double x, int width, int decimals);  // fixed-point, right-aligned

// Mode checks, with their messages.
bool check_get(const DBFILE& f);
bool check_put(const DBFILE& f);

// FLUSH of a file whose commit switch is on.
bool flush(support::DosFile& file);

inline std::uint16_t* map_of(INDEX& x) { return x.positions(); }

}  // namespace db::internal
