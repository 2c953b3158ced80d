// Text blocks (.TXD): a file of blocks of TBLOCK bytes, block k at byte k * TBLOCK. A text
// occupies a run of consecutive blocks:
//   0  2  number of lines L (16-bit)
//   2  …  L lines, each a length byte and that many characters (CP866)
//   …     padding of no meaning up to the end of the last block
// Its size is 2 + Σ(length + 1) bytes, its block count (size - 1) div TBLOCK + 1, and an
// empty text (L = 0) takes no blocks. The record's T variable holds the first block and the
// B variable after it the block count. TMAP marks blocks in use (one bit each); it is not
// stored but rebuilt from the live records by the main index scan at open.
#pragma once

#include <cstdint>

#include "db/dbfile.h"

namespace db {

// The buffer's text (T, B variables) into the text holder.
bool GET_TEXT(DBFILE& f);
// The holder into the .TXD (first fit, else at the end), setting T and B in the buffer.
bool PUT_TEXT(DBFILE& f);
// Normalises the holder (trailing blanks of lines, empty lines at both ends) and computes
// its size and block count.
void TEXT_SIZE(DBFILE& f);
void CLEAR_TEXT(DBFILE& f);
// Clears the text and frees its run (T = B = 0).
bool DELETE_TEXT(DBFILE& f);

// The text switch (TEXTON, off at open): record reads and writes also load and store the
// text. Nothing for a file without a T variable.
void set_text_switch(DBFILE& f, bool on);

namespace internal {
// From OPEN_FILE and CLOSE_FILE, for the first T variable.
bool open_text(DBFILE& f, int a);
void close_text(DBFILE& f);
// Marks in TMAP the text run of live record h as `record` holds it (the main index scan at
// open); a run past the highest block: "НЕСООТВ DAT-TXD #" + h + " " + first + "+" +
// count + ">" + (highest + 1). Nothing for a file without a text.
bool mark_text_run(DBFILE& f, const std::uint8_t* record, std::uint32_t h);
// Before the list is read again from the .DAT (whose main index scan marks the runs of the
// live records): TMAP emptied, the highest block as the .TXD has it now.
bool reread_text_blocks(DBFILE& f);
}  // namespace internal

}  // namespace db
