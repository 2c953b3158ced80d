// Where a record stands in a file's list now: the position of its physical number among
// positions 1..NUMRECL of the current index (0 when it is not in the list). Work on the
// list (a write that moves a record, a subject whose order moved its students, a list read
// afresh) changes positions, never physical numbers, so a record meant across such work is
// kept by its number and found again here.
#pragma once

#include <cstdint>

#include "db/dbfile.h"

namespace app {

int list_position(const db::DBFILE& f, std::uint32_t record);
// The same, looking first at position `near` (where the record is expected: a walk through
// the list finds each record there at once, unless work has moved it).
int list_position(const db::DBFILE& f, std::uint32_t record, int near);

}  // namespace app
