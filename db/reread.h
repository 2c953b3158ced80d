// Reading a file's list afresh from its .DAT, for a station that learns (a record refused
// with `elsewhere` set, records.h) that other stations have changed the file since it read
// its list at open.
#pragma once

#include "db/dbfile.h"

namespace db {

// Builds the caches, every index and the text-block map again from the .DAT as it is now,
// as OPEN_FILE does (records other stations appended join the list, those they deleted
// leave it, changed ones take their new places), keeping the current index, the filter
// (its predicate decided again) and the current record (NOWrecL 0 and HREC 0 when it is
// gone). The buffer is left as it is. Nothing to do in mode TMM; refused in DEF and MEM.
bool reread_list(DBFILE& f);

}  // namespace db
