#include "db/filter.h"

#include <cstring>

#include "db/errors.h"
#include "db/index.h"
#include "support/memory.h"

namespace db {

bool reset_filter(DBFILE& f) {
  if (!f.filter_on) return true;
  const std::uint16_t remembered = f.NOWrecL ? f.LISTMAP[f.NOWrecL - 1] : 0;
  f.filter_on = false;
  bool ok = true;
  support::set_allocate_then_check();
  for (int i = 0; i <= f.NINDEX; ++i) {
    INDEX& x = *f.indexes[i];
    if (x.saved_map.empty()) {
      if (f.NUMRECL > 0 || f.CAPACITY > 0)
        ok = fail("ОШ ОСВ КАРТЫ "_cp + x.postfix + " в "_cp + f.DATNAME + " при reset_filter"_cp);
      continue;
    }
    std::memcpy(x.map.data(), x.saved_map.data(), static_cast<std::size_t>(f.NUMRECL) * 2);
    x.saved_map.reset();
  }
  support::set_check_first();
  f.LISTMAP = f.indexes[f.CURINDEX]->positions();
  f.FILTCOUNT = &f.NUMRECL;
  f.filter_predicate = nullptr;
  f.NOWrecL = remembered ? static_cast<std::uint16_t>(internal::position_of(f.LISTMAP, f.NUMRECL, remembered)) : 0;
  return ok;
}

}  // namespace db
