// Filters: while one is on, every index is reordered so that the records satisfying its
// predicate come first (positions 1..filtered count), each part in index order; the
// unfiltered order of each index is kept in its saved map. Appends, writes and deletes keep
// the two parts exact (records.h), so the application reads the filtered count directly.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "db/dbfile.h"

namespace db {

// A predicate looks at the record buffer.
using FilterPredicate = std::function<bool()>;

// Switches a filter on (any filter on is switched off first). Without a bitmap every list
// record is read (GET_RECORD when from_disk, else GET_CASH; links not followed) and the
// predicate decides; with one, bit h (byte h div 8, value 2^(h mod 8)) says whether
// physical record h satisfies it. The current record keeps its place when it satisfies the
// predicate; otherwise NOWrecL is the last satisfying position (0 when there was none).
// The buffer is given back as it was. A record read from disk that another station has
// deleted does not satisfy the predicate (`elsewhere` then says Elsewhere::deleted).
bool set_filter(DBFILE& f, FilterPredicate predicate, bool from_disk,
                std::span<const std::uint8_t> bitmap = {});

// Switches the filter off: every index gets its unfiltered order back and the current record
// keeps its place in it. Nothing when no filter is on.
bool reset_filter(DBFILE& f);

}  // namespace db
