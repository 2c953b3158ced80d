#include "db/reread.h"

#include <algorithm>
#include <string>
#include <vector>

#include "db/cache.h"
#include "db/errors.h"
#include "db/filter.h"
#include "db/index.h"
#include "db/physical.h"
#include "db/sharing.h"
#include "db/text.h"
#include "support/number_agreement.h"

namespace db {

using namespace internal;

bool reread_list(DBFILE& f) {
  f.elsewhere = Elsewhere::none;
  if (!check_get(f)) return false;
  if (f.MODE == TMM || !f.DATOPEN) return true;
  INDEX& current = *f.indexes[f.CURINDEX];
  const std::uint16_t remembered = f.NOWrecL ? f.LISTMAP[f.NOWrecL - 1] : 0;
  const bool filtered = f.filter_on;
  FilterPredicate predicate = f.filter_predicate;
  const bool from_disk = f.filter_from_disk;
  // A filter without a predicate (given as a bitmap) keeps the records it held.
  std::vector<std::uint8_t> bits;
  if (filtered && !predicate) {
    bits.assign(f.CAPACITY / 8 + 1, 0);
    for (int p = 1; p <= f.filtered_count(); ++p)
      bits[f.LISTMAP[p - 1] / 8] |= static_cast<std::uint8_t>(1u << (f.LISTMAP[p - 1] % 8));
  }
  if (!reset_filter(f)) return false;
  f.CURINDEX = 0;
  f.LISTMAP = f.main_index.positions();

  const std::uint32_t nrl = records_on_disk(f);
  if (nrl > f.MAXREC)
    return fail(std::string("В "_cp) + f.DATNAME + " " + std::to_string(nrl) + std::string(" апп. "_cp) +
                std::string(support::number_form(nrl, support::words::kRecords)) + std::string(" - много !"_cp));
  f.NRL = nrl;
  while (f.CAPACITY < f.NRL)
    if (!grow(f)) return false;
  // Every place as a deleted record leaves it; the scan fills the live ones.
  const std::vector<std::uint8_t> zero(f.RECLEN, 0);
  for (std::uint32_t h = 1; h <= f.CAPACITY; ++h) store_all(f, zero.data(), h);
  f.seen.clear();
  if (!reread_text_blocks(f)) return false;
  if (!INDEXSCAN(f, f.main_index, true)) return false;
  for (std::uint32_t p = f.NRL + 1; p <= f.CAPACITY; ++p) f.LISTMAP[p - 1] = static_cast<std::uint16_t>(p);
  for (int i = 1; i <= f.NINDEX; ++i)
    if (!INDEXSCAN(f, *f.indexes[i], false)) return false;

  f.NOWrecL = remembered ? static_cast<std::uint16_t>(position_of(f.LISTMAP, f.NUMRECL, remembered)) : 0;
  if (&current != &f.main_index) {
    USE_INDEX(f, current);  // the free tail goes along; CMAP and the users follow
  } else if (f.CMAPON) {
    build_cmap(f);
    resort_users(f, 0);
  }
  if (filtered && !set_filter(f, std::move(predicate), from_disk, bits)) return false;
  f.HREC = f.NOWrecL ? f.LISTMAP[f.NOWrecL - 1] : 0;
  return true;
}

}  // namespace db
