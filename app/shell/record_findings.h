// The findings of one record file judged (db/dat_check.h), as pure functions of the check.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/shell/findings.h"
#include "db/dat_check.h"
#include "db/dbfile.h"

namespace app {

// The damage of the .DAT `file` (its name) judged with `layout` (variable names come from
// it), opened by the program with room for `limit` records, appended to `out`. A missing
// file is none: the program makes it empty.
void add_dat_findings(std::string_view file, const db::DBFILE& layout, const db::DatCheck& check,
                      std::uint32_t limit, Findings& out);

}  // namespace app
