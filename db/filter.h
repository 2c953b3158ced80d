// Filters: while one is on, every index is reordered so that the records satisfying its
// predicate come first (positions 1..filtered count), each part in index order; the
// unfiltered order of each index is kept in its saved map.
#pragma once

#include "db/dbfile.h"

namespace db {

// Switches the filter off: every index gets its unfiltered order back and the current record
// keeps its place in it. Nothing when no filter is on.
bool reset_filter(DBFILE& f);

}  // namespace db
