#include "db/key_order.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "db/index.h"
#include "db/real48.h"
#include "db/registry.h"
#include "support/alphabetical.h"

namespace db::internal {

namespace {

std::uint16_t u16_at(const CASH& c, std::uint16_t h) {
  const std::uint8_t* v = c.values.data() + static_cast<std::size_t>(h - 1) * c.width;
  return static_cast<std::uint16_t>(v[0] | (c.width > 1 ? v[1] << 8 : 0));
}

int sign(int r) { return r < 0 ? -1 : (r > 0 ? 1 : 0); }

}  // namespace

KeyOrder::KeyOrder(DBFILE& f, const INDEX& x, const std::uint16_t* map, int count) {
  const std::size_t places = static_cast<std::size_t>(f.CAPACITY) + 1;
  keys_.resize(x.key_count);
  for (int k = 0; k < x.key_count; ++k) {
    Key& key = keys_[static_cast<std::size_t>(k)];
    const CASH& c = f.caches[x.key_cash[k] - 1];
    key.cash = &c;
    key.descending = x.descending[k] != 0;
    key.head.assign(places, 0);
    const DBFILE* master = nullptr;
    if (c.type == kTypeC) {
      const DBFILE* m = registry().file(c.master_slot);
      master = m && m->CMAPON ? m : nullptr;
    }
    if (c.type == kTypeS) {
      key.whole_in_head = false;
      key.at.assign(places, 0);
      key.tail.assign(places, 0);
      key.size.assign(places, 0);
      key.chars.reserve(static_cast<std::size_t>(count) * (c.inline_string ? c.width : 16));
    }
    if (c.type == kTypeR) key.whole_in_head = false;  // compared whole, the head left 0
    for (int i = 0; i < count; ++i) {
      const std::uint16_t h = map[i];
      std::uint64_t& head = key.head[h];
      switch (c.type) {
        case kTypeI: head = static_cast<std::uint16_t>(u16_at(c, h) ^ 0x8000u); break;  // signed order
        case kTypeD: head = u16_at(c, h); break;
        case kTypeB: head = c.values.data()[h - 1]; break;
        case kTypeC: {
          const std::uint16_t code = u16_at(c, h);
          // Codes compare by their records' places in the master's full order.
          head = master ? master->cmap_at(code) : code;
          break;
        }
        case kTypeS: {
          const std::string_view v = cached_key(c, h);
          key.at[h] = static_cast<std::uint32_t>(key.chars.size());
          key.tail[h] = static_cast<std::uint32_t>(key.letters.size());
          key.size[h] = static_cast<std::uint16_t>(v.size());
          const std::size_t first = std::min<std::size_t>(v.size(), 8);
          for (std::size_t j = 0; j < first; ++j)
            head |= std::uint64_t{support::alphabetical_letter(v[j])} << (56 - 8 * j);
          for (std::size_t j = first; j < v.size(); ++j)
            key.letters.push_back(static_cast<char>(support::alphabetical_letter(v[j])));
          key.chars.append(v);
          break;
        }
        default: break;  // reals are compared whole; other types are refused as keys
      }
    }
  }
}

int KeyOrder::rest(const Key& k, std::uint16_t a, std::uint16_t b) {
  const CASH& c = *k.cash;
  if (c.type == kTypeR)
    return compare_real48(c.values.data() + static_cast<std::size_t>(a - 1) * c.width,
                          c.values.data() + static_cast<std::size_t>(b - 1) * c.width);
  // Equal heads of strings: equal letters as far as both go within the first eight (a head
  // differs where the letters do, or where one text has ended: the 0 after its end against
  // a letter puts the shorter first, as the order has it).
  const std::size_t na = k.size[a], nb = k.size[b], n = std::min(na, nb);
  if (n > 8)
    if (const int r = std::memcmp(k.letters.data() + k.tail[a], k.letters.data() + k.tail[b], n - 8))
      return sign(r);
  if (na != nb) return na < nb ? -1 : 1;
  return n == 0 ? 0 : sign(std::memcmp(k.chars.data() + k.at[a], k.chars.data() + k.at[b], n));
}

}  // namespace db::internal
