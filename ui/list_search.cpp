/*
 * Resolves which cached key a list can be searched on, and works out the typed prefix key by key.
 * set_up_search fills a ListSearch, following a codifier key one link to its master, and
 * search_value reads through it. The prefix functions keep no state: each takes the current prefix
 * and returns a result. Typed characters and search values are both upper-cased, so they can be
 * compared directly.
 */
#include "ui/list_search.h"

#include <algorithm>

#include "db/cache.h"
#include "db/codifier.h"
#include "db/registry.h"
#include "platform/cp866.h"
#include "support/case.h"
#include "support/strings.h"
#include "ui/boxes.h"

namespace ui {
namespace {

// The first key of f's current index: its cache number, 0 when the index has none.
int first_key_cash(const db::DBFILE& f) {
  if (f.NINDEX < 0) return 0;
  const db::INDEX* x = f.indexes[f.CURINDEX];
  return x && x->key_count > 0 ? x->key_cash[0] : 0;
}

bool is_numeric(std::uint8_t type) { return type == db::kTypeI || type == db::kTypeR || type == db::kTypeB; }

}  // namespace

bool set_up_search(db::DBFILE& f, const db::TBL& t, ListSearch& search) {
  // Cleared first, so each early return leaves the search off. True with the search off means an
  // ordinary list; false comes only after an error box.
  search = {};
  int cash = first_key_cash(f);
  if (cash == 0) return true;
  db::DBFILE* owner = &f;
  int variable = f.caches[cash - 1].variable;
  int code_variable = 0;
  if (f.var(variable).type == db::kTypeC) {
    const int link = db::internal::link_of(f, variable);
    // Links are numbered from 1, so 0 leaves master null and leads to the error below.
    db::DBFILE* master = link ? db::registry().file(f.links[link - 1].master_slot) : nullptr;
    if (!master) {
      ERROR_BOX("Не найдена связь для косвенного быстрого поиска"_cp);
      return false;
    }
    cash = first_key_cash(*master);
    if (cash == 0) return true;
    code_variable = variable;
    owner = master;
    variable = master->caches[cash - 1].variable;
    if (master->var(variable).type == db::kTypeC) {
      ERROR_BOX("D C F F C L I !");
      return false;
    }
  }
  // Looked up by the owner's slot, since for an indirect search the template must show the
  // master's variable, not the code.
  const int field = db::field_number(t, owner->SLOT, variable);
  if (field == 0) return true;
  search.on = true;
  search.owner = owner;
  search.variable = variable;
  search.key_cash = cash;
  search.code_variable = code_variable;
  search.type = owner->var(variable).type;
  search.numeric = is_numeric(search.type);
  search.field = field;
  return true;
}

std::string search_value(db::DBFILE& f, const ListSearch& search, int p) {
  if (p < 1 || p > f.NUMRECL) return {};
  // A direct search takes the record number at p from LISTMAP; an indirect one uses the code
  // cached for p as the index into the master's cache.
  const std::uint32_t h =
      search.code_variable != 0 ? db::GETCASHVAL16(f, search.code_variable, p) : f.LISTMAP[p - 1];
  return support::upcased(support::trimmed(db::CASHVAL_TEXT(*search.owner, search.key_cash, h)));
}

std::string prefix_with(std::string_view prefix, char ch, bool numeric) {
  std::string p(prefix);
  p += support::UPCASE_CHAR(ch);
  if (numeric) support::TRIM(p);
  return p;
}

std::string prefix_without_last(std::string_view prefix, bool numeric) {
  std::string p(prefix.substr(0, prefix.empty() ? 0 : prefix.size() - 1));
  if (numeric) support::TRIM(p);
  return p;
}

std::string completed_prefix(std::string_view prefix, std::string_view value, int width) {
  const std::string_view v = value.substr(0, static_cast<std::size_t>(std::max(width, 0)));
  // Prefix "IV" on value "IVAN PETROV" moves end from 2 to 4, then over the blank to 5, giving
  // "IVAN "; a second call gives the whole value.
  std::size_t end = std::min(prefix.size(), v.size());
  while (end < v.size() && v[end] == ' ') ++end;
  while (end < v.size() && v[end] != ' ') ++end;
  while (end < v.size() && v[end] == ' ') ++end;
  std::string p(prefix);
  // Only the part beyond the prefix is copied, by position; a prefix already as long as the cut
  // value comes back unchanged.
  if (end > p.size()) p.append(v.substr(p.size(), end - p.size()));
  return p;
}

std::string search_field_text(std::string_view prefix, bool numeric, int width) {
  return numeric ? support::FIT_LEFT(prefix, width) : support::fitted_right(prefix, width);
}

int search_cursor_offset(std::string_view prefix, bool numeric, int width) {
  if (width < 1) return 0;
  // In a field of width 6 a numeric cursor stays at offset 5; a text cursor is at 2 after two
  // characters and stops at 5.
  return numeric ? width - 1 : std::min(static_cast<int>(prefix.size()), width - 1);
}

}  // namespace ui
