// The descriptor (.DEF) of a database file, little-endian, read with record size 1:
//   0  2      N, the number of variables (signed 16-bit), 0..1500
//   2  2      W, the total width of the variables (signed 16-bit), 0..10000
//   4  15*N   N PARLIT entries in variable order (dbfile.h); the stored offsets are ignored
//   4+15N  2  text block size in bytes, used only when a T variable exists
// Anything after the last field is ignored. The record length of the .DAT is W + 1.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "db/dbfile.h"

namespace db {

// Fills PARLIT, BUFFER, NLIT, LITLEN, RECLEN and TBLOCK of f from the bytes of a descriptor.
// `path` is the descriptor's path without extension, as the messages show it. Counts and
// total width are checked before and after the entries, so no partial descriptor is
// accepted; on a failure (reported through the fatal error) it returns false.
bool parse_descriptor(DBFILE& f, std::span<const std::uint8_t> bytes, std::string_view path);

// Reads f.DEFNAME + ".DEF" and parses it; "Нет описателя для " + DEFNAME when it cannot be
// opened.
bool read_descriptor(DBFILE& f);

}  // namespace db
