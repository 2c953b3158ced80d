// Searching the current index: by the keys in the record buffer (FIND_RECORD and its
// relatives) and by a text prefix of the first key (SFIND_IP). Searches keep to the part of
// the list a filter lets through unless BEYOND is on; reads go through GET_RECORD or
// GET_CASH as READMODE says (SET_ACCESS).
#pragma once

#include <cstdint>
#include <string_view>

#include "db/dbfile.h"

namespace db {

// How the file's searches and reads go, as SET_ACCESS sets it.
enum AccessCode : std::uint8_t {
  kBeyondFilter = 0,  // searches may go past the filtered part (BEYOND on)
  kWithinFilter = 1,  // they may not
  kReadRecords = 2,   // reads through GET_RECORD
  kReadCaches = 3,    // reads through GET_CASH
  kOpenedAccess = 4,  // BEYOND off and reads through GET_RECORD: the state after OPEN_FILE
};
void SET_ACCESS(DBFILE& f, AccessCode code);

// The leftmost list position whose first n keys (0: all) equal the buffer's, searched over
// the filtered part and, with BEYOND, then over the rest; 0 when none. FIND_RECORD reads it
// (READ_AT; 0 clears the buffer), LOCATE_RECORD only finds it.
int FIND_RECORD(DBFILE& f, int n);
int LOCATE_RECORD(DBFILE& f, int n);
// The first and last positions of the filtered part equal on the first n keys (both 0 when
// none); BEYOND is off for its duration.
void FIND_RANGE(DBFILE& f, int n, int& first, int& last);

// The first position between from (<= 0: 1) and to (<= 0: the end: NUMRECL with BEYOND, else
// the filtered count) whose first key as text begins with text, both in the letters of the
// alphabetical order (case aside, Ё as Е); 0 when none.
// A string key is searched on its text; a codifier key on its master's text (SFIND_IPBcod);
// a number or date right-aligns text in every width from the key's display length down to
// the text's length, the first width that finds winning. "INDEX NOT DEFINED IN SFIND_IP"
// when the current index has no keys.
int SFIND_IP(DBFILE& f, int from, int to, std::string_view text);
// The prefix search on the master's first key through f's codifier variable ilit.
int SFIND_IPBcod(DBFILE& f, int ilit, int from, int to, std::string_view text);

}  // namespace db
