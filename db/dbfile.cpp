#include "db/dbfile.h"

namespace db {

const Parlit DBFILE::kNoVariable;

CASH* DBFILE::cash_of(int ilit) {
  if (ilit < 1 || ilit > NLIT || LITCASH.size() < static_cast<std::size_t>(ilit)) return nullptr;
  // Cache numbers start at 1, so 0 means no cache.
  const int n = LITCASH.data()[ilit - 1];
  return n ? &caches[n - 1] : nullptr;
}

int find_var(const DBFILE& f, std::string_view name) {
  for (int i = 1; i <= f.NLIT; ++i)
    if (f.var(i).name == name) return i;
  return 0;
}

}  // namespace db
