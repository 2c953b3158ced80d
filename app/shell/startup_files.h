// The files of the data directory that start-up looks for and that are mostly not there:
// RECALC.FLG, ZERON.FLG, DELETE.FLG (the manager's) and PERS.LIM. A name is looked up as DOS
// would, ignoring case, and a name that is not there as written costs a pass over the whole
// directory (thousands of protocols); found together, they cost one pass at most, and
// start-up looks no further for those that are not there.
#pragma once

#include <string_view>

namespace app {

struct StartupFiles {
  bool recalc = false;
  bool zeron = false;
  bool deletion = false;
  bool student_limit = false;
};

// data_dir ends in a separator. One listing of the directory; a directory of such a name is
// no file.
StartupFiles find_startup_files(std::string_view data_dir);

}  // namespace app
