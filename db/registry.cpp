/*
 * Keeps the table of open files: REG puts a file into the slot it already carries and notes the
 * slot in opening order, and unregister takes both back. The lookup by variable name walks the
 * slots, not that list.
 */
#include "db/registry.h"

#include <algorithm>
#include <string>

#include "db/errors.h"

namespace db {

Registry& registry() { return platform::Installed<Registry>::get("no database registry installed"); }

int Registry::free_slot() const {
  for (int s = 1; s <= kMaxFiles; ++s)
    if (!slots_[s]) return s;
  return 0;
}

bool Registry::REG(DBFILE& f) {
  if (count() >= kMaxFiles) return fail("REG ERROR: TOO MANY FILES");
  const int n = f.SLOT;
  if (n == 0 || n > kMaxFiles) return fail("REG: ILLEGAL SLOT #" + std::to_string(n));
  if (slots_[n]) return fail("REG: SLOT #" + std::to_string(n) + " IS BUSY");
  slots_[n] = &f;
  listfile_.push_back(static_cast<std::uint8_t>(n));
  return true;
}

bool Registry::unregister(DBFILE& f) {
  // SLOT 0 is never in the list, since REG refuses it, so a second call for the same file fails
  // here and changes nothing.
  auto it = std::find(listfile_.begin(), listfile_.end(), f.SLOT);
  if (it == listfile_.end()) return fail("CLOSE_FILE: CAN'T FIND SLOT IN LISTFILE");
  listfile_.erase(it);
  slots_[f.SLOT] = nullptr;
  f.SLOT = 0;
  return true;
}

bool find_var_anywhere(std::string_view name, int& slot, int& ilit) {
  const Registry& r = registry();
  for (int s = 1; s <= kMaxFiles; ++s) {
    const DBFILE* f = r.file(s);
    if (!f) continue;
    if (int v = find_var(*f, name)) {
      slot = s;
      ilit = v;
      return true;
    }
  }
  slot = 0;
  ilit = 0;
  return false;
}

}  // namespace db
