#include "db/index.h"

#include <cstring>
#include <vector>

#include "db/cache.h"
#include "db/errors.h"
#include "db/internal.h"
#include "db/real48.h"
#include "db/registry.h"
#include "support/case.h"

namespace db {

using namespace internal;

namespace {

constexpr int kNoticeRecords = 500;  // from this many records a rebuild shows its notice

bool postfix_char_ok(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

std::uint16_t u16_at(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// -1, 0, 1 of two cached values of one key.
int compare_key(DBFILE& f, const CASH& c, std::uint16_t a, std::uint16_t b) {
  const Parlit p = f.var(c.variable);
  const std::uint8_t* va = c.values.data() + static_cast<std::size_t>(a - 1) * c.width;
  const std::uint8_t* vb = c.values.data() + static_cast<std::size_t>(b - 1) * c.width;
  switch (p.type) {
    case kTypeI: {
      const auto x = static_cast<std::int16_t>(u16_at(va));
      const auto y = static_cast<std::int16_t>(u16_at(vb));
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case kTypeR: return compare_real48(va, vb);
    case kTypeS: {
      if (c.inline_string) {
        const int r = std::memcmp(va, vb, c.width);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
      }
      const std::string& x = c.strings[a - 1];
      const std::string& y = c.strings[b - 1];
      const int r = x.compare(y) ;  // char_traits<char> compares as unsigned char
      return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    case kTypeD: {
      const auto x = u16_at(va), y = u16_at(vb);
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case kTypeB: return va[0] < vb[0] ? -1 : (va[0] > vb[0] ? 1 : 0);
    case kTypeC: {
      const auto x = u16_at(va), y = u16_at(vb);
      if (x == y) return 0;
      // Codes compare by their records' places in the master's order (CMAP) when it has one.
      const DBFILE* m = registry().file(c.master_slot);
      if (m && m->CMAPON && !m->CMAP.empty()) {
        const auto* cmap = reinterpret_cast<const std::uint16_t*>(m->CMAP.data());
        const std::size_t n = m->CMAP.size() / 2;
        const std::uint16_t px = x < n ? cmap[x] : 0, py = y < n ? cmap[y] : 0;
        return px < py ? -1 : (px > py ? 1 : 0);
      }
      return x < y ? -1 : 1;
    }
    default: return -1;  // no order; such keys are refused when the list is parsed
  }
}

std::string notice_name(const DBFILE& f, const INDEX& x) { return f.DATNAME + ".I" + x.postfix; }

}  // namespace

bool parse_key_list(const DBFILE& f, std::string_view list, bool for_keys, std::vector<KeyItem>& out) {
  out.clear();
  std::string expanded;
  if (list == "*") {
    for (int i = 1; i <= f.NLIT; ++i) expanded += support::upcased(f.var(i).name) + "/";
    list = expanded;
  }
  std::size_t start = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const char c = list[i];
    if (c != '/' && c != '\\') continue;
    if (out.size() == kMaxKeys) return false;
    const int v = find_var(f, list.substr(start, i - start));
    if (v == 0) return false;
    const Parlit p = f.var(v);
    if (for_keys && (p.type == kTypeT || p.type == kTypeH || p.type > kTypeC)) return false;
    out.push_back({static_cast<std::uint16_t>(v), c == '\\', p.type == kTypeS && p.length <= 6});
    start = i + 1;
  }
  return true;
}

char compare_records(DBFILE& f, const INDEX& x, std::uint16_t a, std::uint16_t b) {
  for (int k = 0; k < x.key_count; ++k) {
    int r = compare_key(f, f.caches[x.key_cash[k] - 1], a, b);
    if (x.descending[k]) r = -r;
    if (r < 0) return '<';
    if (r > 0) return '>';
  }
  return a < b ? '<' : (a > b ? '>' : '=');
}

namespace internal {

int insert_at(DBFILE& f, INDEX& x, std::uint16_t h, int lo, int hi, int last) {
  std::uint16_t* m = x.positions();
  while (hi - lo > 3) {
    const int mid = lo + (hi - lo) / 2;
    if (compare_records(f, x, h, m[mid - 1]) == '>') lo = mid + 1;
    else hi = mid - 1;
  }
  int p = lo;
  while (p <= hi && compare_records(f, x, h, m[p - 1]) == '>') ++p;
  if (last >= p) std::memmove(m + p, m + p - 1, static_cast<std::size_t>(last - p + 1) * 2);
  m[p - 1] = h;
  return p;
}

int insert_record(DBFILE& f, INDEX& x, std::uint16_t h, int n, bool satisfies) {
  if (!f.filter_on) return insert_at(f, x, h, 1, n, n);
  // The unfiltered order first, then the record's own part of the filtered one.
  {
    INDEX saved_view;
    std::swap(saved_view.map, x.saved_map);
    saved_view.key_count = x.key_count;
    saved_view.key_cash = x.key_cash;
    saved_view.descending = x.descending;
    insert_at(f, saved_view, h, 1, n, n);
    std::swap(saved_view.map, x.saved_map);
  }
  const int fc = f.filtered_count();
  return satisfies ? insert_at(f, x, h, 1, fc, n) : insert_at(f, x, h, fc + 1, n, n);
}

int position_of(const std::uint16_t* map, int n, std::uint16_t h) {
  for (int p = 1; p <= n; ++p)
    if (map[p - 1] == h) return p;
  return 0;
}

void remove_position(std::uint16_t* map, int p, int n) {
  if (p < n) std::memmove(map + p - 1, map + p, static_cast<std::size_t>(n - p) * 2);
}

bool remove_record(DBFILE& f, INDEX& x, std::uint16_t h) {
  const int n = f.NUMRECL;
  const int p = position_of(x.positions(), n, h);
  if (p == 0)
    return fail("DEL-REC: НЕ НАЙДЕНА ССЫЛКА НА #"_cp + std::to_string(h) + " В ИНДЕКСЕ #"_cp +
                std::to_string(x.number));
  if (f.filter_on) {
    auto* saved = reinterpret_cast<std::uint16_t*>(x.saved_map.data());
    const int q = saved ? position_of(saved, n, h) : 0;
    if (q == 0) return fail("ОШИБКА 1 В ДУБЛИРУЮЩЕЙ КАРТЕ"_cp);
    remove_position(saved, q, n);
  }
  remove_position(x.positions(), p, n);
  return true;
}

}  // namespace internal

bool INDEXSCAN(DBFILE& f, INDEX& x, bool scan_disk) {
  Registry& reg = registry();
  const bool notice = f.NRL >= kNoticeRecords;
  if (notice && reg.show_notice)
    reg.show_notice("Ж Д И Т Е./Восстанавливаю индекс/"_cp + notice_name(f, x));
  bool ok = true;
  std::uint16_t* m = x.positions();
  if (scan_disk) {
    if (f.MODE != TMM && f.DATOPEN && f.DATFILE.seek(0) != platform::dos::kOk) ok = false;
    std::vector<std::uint8_t> record(f.RECLEN);
    int k = 0;
    for (std::uint32_t h = 1; ok && h <= f.NRL; ++h) {
      std::size_t done = 0;
      if (f.MODE == TMM || !f.DATOPEN ||
          f.DATFILE.read_records(record.data(), f.RECLEN, done) != platform::dos::kOk || done != f.RECLEN) {
        ok = fail("READ ERROR DURING INDEXSCAN IN " + f.DATNAME);
        break;
      }
      if (record[0] != 0) {
        m[h - 1] = static_cast<std::uint16_t>(h);
        continue;
      }
      if (f.TEXTLIT && f.TXD) {
        const Parlit t = f.var(f.TEXTLIT);
        const Parlit b = f.var(f.TEXTLIT + 1);
        const std::uint16_t first = read_u16(record.data(), t);
        std::uint8_t count = 0;
        read_bytes(f, record.data(), b, &count, 1);
        if (count > 0) {
          if (static_cast<std::int64_t>(first) + count - 1 > f.TXD->highest) {
            ok = fail("НЕСООТВ DAT-TXD #"_cp + std::to_string(h) + " " + std::to_string(first) + "+" +
                      std::to_string(count) + ">" + std::to_string(f.TXD->highest + 1));
            break;
          }
          for (std::uint32_t blk = first; blk < first + count; ++blk)
            if (blk / 8 < f.TXD->tmap.size()) f.TXD->tmap.data()[blk / 8] |= static_cast<std::uint8_t>(1u << (blk % 8));
        }
      }
      ++k;
      store_all(f, record.data(), h);
      insert_at(f, x, static_cast<std::uint16_t>(h), 1, k - 1, static_cast<int>(h) - 1);
    }
    if (ok) {
      if (x.number == 0) f.NUMRECL = static_cast<std::uint16_t>(k);
      else if (k != f.NUMRECL) ok = fail("NRL<>NUMRECL!");
    }
  } else {
    for (int i = 1; i <= f.NUMRECL; ++i) insert_at(f, x, f.LISTMAP[i - 1], 1, i - 1, i - 1);
  }
  if (notice && reg.hide_notice) reg.hide_notice();
  return ok;
}

bool SET_INDEX(DBFILE& f, INDEX& x, std::string_view key_list, std::string_view postfix_in) {
  if (!check_get(f)) return false;
  for (char c : postfix_in)
    if (!postfix_char_ok(c)) return fail("SET_INDEX: ILLEGAL POSTFIX: " + std::string(postfix_in));
  if (f.filter_on)
    return fail("SET_INDEX: ЗАПРЕЩЕНА УСТАНОВКА НОВЫХ ИНДЕКСОВ ПРИ УСТАНОВЛЕННОМ ФИЛЬТРЕ"_cp);
  const std::string postfix = support::upcased(postfix_in.substr(0, 2));
  if (!postfix.empty())
    for (int i = 0; i <= f.NINDEX; ++i)
      if (f.indexes[i]->postfix == postfix)
        return fail("INDEX " + postfix + " ALREADY INSTALLED IN FILE " + f.DATNAME + " AS #" +
                    std::to_string(i));
  if (f.NINDEX >= kMaxExtraIndexes) return fail("TOO MANY INDEXES");
  const int number = f.NINDEX + 1;

  // Both lists are checked before anything is created.
  std::vector<KeyItem> cash_items;
  const bool main = postfix == "00";
  if (main && !parse_key_list(f, f.CASHLIST, false, cash_items))
    return fail("INVALID LIST OF CASH VARIABLES :" + f.CASHLIST);
  std::vector<KeyItem> keys;
  if (!parse_key_list(f, key_list, true, keys))
    return fail("INVALID LIST OF INDEX VARIABLES :" + std::string(key_list));

  for (const KeyItem& k : cash_items)
    if (!f.cash_of(k.variable) && !INIT_CASH(f, k.variable, k.inline_string)) return false;
  x = INDEX{};
  x.postfix = postfix;
  x.key_list = std::string(key_list);
  x.key_count = static_cast<std::uint8_t>(keys.size());
  x.number = static_cast<std::uint8_t>(number);
  x.all_keys_cached = true;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!f.cash_of(keys[i].variable)) {
      if (!INIT_CASH(f, keys[i].variable, keys[i].inline_string)) return false;
      x.all_keys_cached = false;
    }
    x.key_cash[i] = f.LITCASH.data()[keys[i].variable - 1];
    x.descending[i] = keys[i].descending;
  }
  x.map = support::GET_ZERO_AREA(static_cast<std::uint16_t>(f.CAPACITY * 2), " INDEX MAP");
  if (f.CAPACITY > 0 && x.map.empty()) return false;
  if (!INDEXSCAN(f, x, !x.all_keys_cached || number == 0)) return false;
  f.NINDEX = static_cast<std::int8_t>(number);
  f.indexes[number] = &x;
  if (number == 0) {
    f.CURINDEX = 0;
    f.LISTMAP = x.positions();
  } else {
    USE_INDEX(f, x);
  }
  return true;
}

void USE_INDEX(DBFILE& f, INDEX& x) {
  INDEX* old = f.indexes[f.CURINDEX];
  if (old == &x) return;
  const std::uint16_t remembered = f.NOWrecL ? f.LISTMAP[f.NOWrecL - 1] : 0;
  std::uint16_t* to = x.positions();
  for (int p = f.NUMRECL + 1; p <= f.CAPACITY; ++p) to[p - 1] = f.LISTMAP[p - 1];
  f.CURINDEX = x.number;
  f.LISTMAP = to;
  f.NOWrecL = remembered ? static_cast<std::uint16_t>(position_of(to, f.NUMRECL, remembered)) : 0;
}

void USE_MAIN_INDEX(DBFILE& f) {
  if (f.NINDEX >= 0) USE_INDEX(f, f.main_index);
}

}  // namespace db
