#include "app/records/students/list_position.h"

namespace app {

int list_position(const db::DBFILE& f, std::uint32_t record) {
  if (record == 0 || f.LISTMAP == nullptr) return 0;
  for (int p = 1; p <= f.NUMRECL; ++p)
    if (f.LISTMAP[p - 1] == record) return p;
  return 0;
}

int list_position(const db::DBFILE& f, std::uint32_t record, int near) {
  if (record != 0 && f.LISTMAP != nullptr && near >= 1 && near <= f.NUMRECL && f.LISTMAP[near - 1] == record)
    return near;
  return list_position(f, record);
}

}  // namespace app
