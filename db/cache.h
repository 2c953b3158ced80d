// Caches: in-memory columns of one variable's value for every record place. Keys are
// compared on them, lists are drawn from them, and a file whose every variable is cached is
// read without its .DAT. They are filled by the main index scan at open and kept in step by
// every write; nothing of them is kept on disk.
//
// Column widths by type: I 2, R 6, S 4 (a reference to a separate, exactly sized, trimmed
// string) or, inline, the display length (space-padded characters, no length byte), D 2,
// B 1, C 2, T 2, H 2; U is not cacheable. A column is one area of at most 65521 bytes, which
// bounds the record places of the file.
#pragma once

#include <cstdint>
#include <string>

#include "db/dbfile.h"

namespace db {

// Creates a cache of variable a (inline: an S variable's characters kept in the column).
// May lower CAPACITY (shrinking the maps and caches) and MAXREC to the column's bound.
bool INIT_CASH(DBFILE& f, int a, bool inline_string);

// The cached value of variable ilit for the record at list position irec, as the record
// holds it: S inline → length byte = display length, then the characters; S by
// reference → length byte and the string; other types → the column's bytes. A variable
// above NLIT or without a cache: "ILLEGAL GETCASHVAL :" + ilit + " IN FILE " + DATNAME.
// A position outside 1..NUMRECL gives the zero value.
bool GETCASHVAL(DBFILE& f, int ilit, int irec, std::string& dest);
// The 16-bit form, for C variables (0 on the same errors).
std::uint16_t GETCASHVAL16(DBFILE& f, int ilit, int irec);

// The value in cache number n (1..cash_count) for physical record h as display text: I and
// C right-aligned in the display length, R fixed-point in the display length with its
// decimals, S the string (inline: all display-length characters), D the date text, B the
// number. h 0 or above NRL gives the empty text.
std::string CASHVAL_TEXT(DBFILE& f, int n, std::uint32_t h);

// Every cached variable of the buffer from the caches at physical record h, in creation
// order; h 0 or above NRL: "ILLEGAL HREC IN GETALLCASH: " + h + " IN " + DEFNAME.
bool GETALLCASH(DBFILE& f, std::uint32_t h);

namespace internal {

// Bytes a cache column takes per record for variable p (0: not cacheable).
int cash_width(const Parlit& p, bool inline_string);

// A variable's value in a record as its cache holds it: the column's bytes, or for a string
// by reference the trimmed string.
std::string cash_form(const DBFILE& f, const CASH& c, const std::uint8_t* record);
// The value in cache c for physical record h as display text (CASHVAL_TEXT).
std::string cash_text(const DBFILE& f, const CASH& c, std::uint32_t h);
// The 16-bit value (a code, for a C column) cached for physical record h (1..CAPACITY).
std::uint16_t cached_u16(const CASH& c, std::uint32_t h);

// Every cached variable of a record (mark byte first) into the caches at physical h.
void store_all(DBFILE& f, const std::uint8_t* record, std::uint32_t h);
// Grows every cache and map by STEP places; false (reported) when it cannot.
bool grow(DBFILE& f);
// Shrinks every map and cache to `places` record places.
void shrink_to(DBFILE& f, std::uint16_t places);

}  // namespace internal

}  // namespace db
