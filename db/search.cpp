#include "db/search.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "db/cache.h"
#include "db/codifier.h"
#include "db/errors.h"
#include "db/index.h"
#include "db/physical.h"
#include "db/records.h"
#include "db/registry.h"
#include "db/variables.h"
#include "support/alphabetical.h"

namespace db {

using namespace internal;

namespace {

// The buffer's values of the first n keys of the current index, as their caches hold them.
struct BufferKeys {
  const INDEX* index = nullptr;
  int n = 0;
  std::vector<std::string> values;
};

BufferKeys buffer_keys(DBFILE& f, int n) {
  BufferKeys k;
  k.index = f.indexes[f.CURINDEX];
  // With three keys, n of 0 or 5 takes all three and n of 2 the first two.
  k.n = n <= 0 || n > k.index->key_count ? k.index->key_count : n;
  for (int i = 0; i < k.n; ++i) k.values.push_back(buffer_key(f, f.caches[k.index->key_cash[i] - 1]));
  return k;
}

// The buffer against the record at position p, in the index's direction, without the
// tie-break on physical numbers.
char compare_at(DBFILE& f, const BufferKeys& k, int p) {
  const std::uint16_t h = f.LISTMAP[p - 1];
  for (int i = 0; i < k.n; ++i) {
    const CASH& c = f.caches[k.index->key_cash[i] - 1];
    int r = compare_key(f, c, k.values[i], cached_key(c, h));
    if (k.index->descending[i]) r = -r;
    if (r < 0) return '<';
    if (r > 0) return '>';
  }
  return '=';
}

int key_search(DBFILE& f, const BufferKeys& k, int b, int c) {
  // Only '>' rules out d itself, so a run of equal keys is closed in on from the left and its
  // first position is returned. An empty range, such as 1 to 0, skips both loops and gives 0.
  while (c - b > 3) {
    const int d = b + (c - b) / 2;
    if (compare_at(f, k, d) == '>')
      b = d + 1;
    else
      c = d;
  }
  for (int p = b; p <= c; ++p)
    if (compare_at(f, k, p) == '=') return p;
  return 0;
}

int locate(DBFILE& f, int n) {
  if (!check_get(f)) return 0;
  const BufferKeys k = buffer_keys(f, n);
  const int fc = f.filtered_count();
  // The filtered records and those after them are two lists, each in order by itself, so one
  // halving must not cross the border between them.
  int p = key_search(f, k, 1, fc);
  if (p == 0 && f.BEYOND) p = key_search(f, k, fc + 1, f.NUMRECL);
  return p;
}

// The text a key's value is searched on: the cached value as display text, numbers
// right-aligned in the display length, in the letters of the alphabetical order (capitals,
// Ё as Е), which is the order of string keys.
std::string key_text(const DBFILE& f, const CASH& c, std::uint32_t h) {
  if (c.type == kTypeB && h >= 1 && h <= f.NRL && h <= f.CAPACITY)
    return integer_text(c.values.data()[h - 1], f.var(c.variable).length);
  return support::alphabetical_key(cash_text(f, c, h));
}

int prefix_search(int from, int to, std::string_view typed, const std::function<std::string(int)>& text_at) {
  const std::string text = support::alphabetical_key(typed);
  while (to - from > 3) {
    const int mid = from + (to - from) / 2;
    if (text_at(mid) < text)
      from = mid + 1;
    else
      to = mid;
  }
  for (int p = from; p <= to; ++p)
    if (text_at(p).starts_with(text)) return p;
  return 0;
}

// Numbers and dates: the text right-aligned in each width from the display length down.
int widths_search(int length, int from, int to, std::string_view text,
                  const std::function<std::string(int)>& text_at) {
  // Among whole numbers with length 5 and text 12, width 5 finds only 12 itself, width 4 finds 120
  // to 129 and width 3 finds 1200 to 1299, so the shortest number wins.
  for (int w = length; w >= static_cast<int>(text.size()) && w > 0; --w) {
    std::string aligned(static_cast<std::size_t>(w) - text.size(), ' ');
    aligned += text;
    if (const int p = prefix_search(from, to, aligned, text_at)) return p;
  }
  return 0;
}

void bounds(const DBFILE& f, int& from, int& to) {
  if (from <= 0) from = 1;
  if (to <= 0) to = f.BEYOND ? f.NUMRECL : f.filtered_count();
  to = std::min<int>(to, f.NUMRECL);
}

}  // namespace

void SET_ACCESS(DBFILE& f, AccessCode code) {
  switch (code) {
    case kBeyondFilter: f.BEYOND = true; break;
    case kWithinFilter: f.BEYOND = false; break;
    case kReadRecords: f.READMODE_cash = false; break;
    case kReadCaches: f.READMODE_cash = true; break;
    case kOpenedAccess:
      f.BEYOND = false;
      f.READMODE_cash = false;
      break;
  }
}

int LOCATE_RECORD(DBFILE& f, int n) { return locate(f, n); }

int FIND_RECORD(DBFILE& f, int n) {
  if (!check_get(f)) return 0;
  const int p = locate(f, n);
  // With p 0 this clears the buffer and sets NOWrecL to 0.
  READ_AT(f, p);
  return p;
}

void FIND_RANGE(DBFILE& f, int n, int& first, int& last) {
  first = last = 0;
  if (!check_get(f)) return;
  const bool beyond = f.BEYOND;
  // Keeps the search within the filtered records, the part the loop below runs over; the caller's
  // setting comes back straight after.
  f.BEYOND = false;
  first = locate(f, n);
  f.BEYOND = beyond;
  if (first == 0) return;
  const BufferKeys k = buffer_keys(f, n);
  last = first;
  while (last < f.filtered_count() && compare_at(f, k, last + 1) == '=') ++last;
}

int SFIND_IP(DBFILE& f, int from, int to, std::string_view text) {
  if (!check_get(f)) return 0;
  const INDEX& x = *f.indexes[f.CURINDEX];
  if (x.key_count == 0) return fail("INDEX NOT DEFINED IN SFIND_IP"), 0;
  bounds(f, from, to);
  const CASH& c = f.caches[x.key_cash[0] - 1];
  const auto text_at = [&](int p) { return key_text(f, c, f.LISTMAP[p - 1]); };
  switch (c.type) {
    case kTypeS: return prefix_search(from, to, text, text_at);
    case kTypeC: return SFIND_IPBcod(f, c.variable, from, to, text);
    default: return widths_search(f.var(c.variable).length, from, to, text, text_at);
  }
}

int SFIND_IPBcod(DBFILE& f, int ilit, int from, int to, std::string_view text) {
  if (!check_get(f)) return 0;
  const int link = link_of(f, ilit);
  DBFILE* m = link ? registry().file(f.links[link - 1].master_slot) : nullptr;
  if (!m) return fail("Не найдена связь в SFIND_IPBcod"_cp), 0;
  if (m->NINDEX < 0 || m->indexes[m->CURINDEX]->key_count == 0)
    return fail("INDEX NOT DEFINED IN SFIND_IPS"), 0;
  const CASH* own = f.cash_of(ilit);
  if (!own) return fail("ILLEGAL GETCASHVAL :" + std::to_string(ilit) + " IN FILE " + f.DATNAME), 0;
  bounds(f, from, to);
  // The first key of the master's current index decides which of its variables is searched.
  const CASH& mc = m->caches[m->indexes[m->CURINDEX]->key_cash[0] - 1];
  // Each position's code names the master record whose text is compared.
  const auto text_at = [&](int p) { return key_text(*m, mc, cached_u16(*own, f.LISTMAP[p - 1])); };
  switch (mc.type) {
    case kTypeS: return prefix_search(from, to, text, text_at);
    case kTypeC: return fail("DOUBLE FAST_FIND ON CODE"), 0;
    default: return widths_search(m->var(mc.variable).length, from, to, text, text_at);
  }
}

}  // namespace db
