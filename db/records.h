// Records of the .DAT: fixed-length records of RECLEN bytes without a header, physical
// record h at byte (h - 1) * RECLEN. Byte 0 of a record is the deletion mark (0 live,
// 1 deleted), then the variables at their PARLIT offsets in their raw form (integers
// little-endian, 6-byte reals, strings as length byte + characters, dates as 16 bits).
//
// Records are addressed by list position (IREC, 1-based in the current index); positions
// past NUMRECL in LISTMAP (the free tail) hold, ascending, the physical numbers not in use,
// so a new record takes the lowest free number and deleted places are reused before the
// file grows. The .DAT never shrinks.
//
// Every check comes before any change: a refused call leaves buffer, maps and file as they
// were.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/dbfile.h"

namespace db {

bool GET_RECORD(DBFILE& f, int irec);   // irec 0 clears the buffer
bool GETC_RECORD(DBFILE& f);            // at NOWrecL
bool GET_CASH(DBFILE& f, int irec);     // the cached variables only, no disk
bool READ_AT(DBFILE& f, int irec);      // GET_RECORD or GET_CASH, as READMODE says
bool PUT_RECORD(DBFILE& f, int irec);   // irec 0 appends
bool PUTC_RECORD(DBFILE& f);
bool APPEND_RECORD(DBFILE& f);
bool DELETE_RECORD(DBFILE& f, int irec);
bool DELETEC_RECORD(DBFILE& f);
void CLEAR_RECORD(DBFILE& f);           // the whole buffer, mark included; with TEXTON the text

// The variable's PARLIT width bytes between the buffer and the caller.
bool GET_VAR(DBFILE& f, int ilit, void* dest);
bool PUT_VAR(DBFILE& f, int ilit, const void* src);

// The variable as display text: I and C as integers, empty when 0; R fixed-point with its
// decimals, empty when it rounds to nothing; D the date text; B an integer, empty when 0;
// S as stored. I, R, B and C are trimmed and padded on the right to the display length.
std::string VAR_TEXT(DBFILE& f, int ilit);

// Typed access to the buffer's variables (I, B, C, D, H, T as integers; S as text cut to
// its capacity; R as a real).
long get_int(const DBFILE& f, int ilit);
void put_int(DBFILE& f, int ilit, long v);
std::string get_str(const DBFILE& f, int ilit);
void put_str(DBFILE& f, int ilit, std::string_view s);
double get_real(const DBFILE& f, int ilit);
void put_real(DBFILE& f, int ilit, double v);

// Physical records: HSEEK positions the .DAT at record h (1..NRL+1).
bool HSEEK(DBFILE& f, std::uint32_t h);
bool read_physical(DBFILE& f, std::uint32_t h);
bool write_physical(DBFILE& f, std::uint32_t h);

}  // namespace db
