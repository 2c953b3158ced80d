#include "db/journal_format.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "support/fnv_hash.h"

namespace db::journal {
namespace {

constexpr char kLayout1[4] = {'Z', 'J', 'R', '1'};
constexpr char kLayout2[4] = {'Z', 'J', 'R', '2'};
constexpr std::size_t kHeader1 = 12;  // magic, offset, n
constexpr std::size_t kHeader2 = 19;  // ... record length, m, name length
constexpr std::size_t kHashBytes = 4;

using support::fnv1a;

void put(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t get(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
  return v;
}

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// Each byte the file holds at the place is the byte before the write or the byte written; a
// byte the file held before is still there (the .DAT never shrinks).
bool consistent(const Entry& e, std::span<const std::uint8_t> now) {
  if (now.size() < e.before.size()) return false;
  for (std::size_t i = 0; i < now.size(); ++i) {
    const std::uint8_t was = i < e.before.size() ? e.before[i] : 0;
    if (now[i] != was && now[i] != e.bytes[i]) return false;
  }
  return true;
}

// Layout 1: the file holds the entry's bytes up to the first page boundary inside them.
bool under_way(const Entry& e, std::span<const std::uint8_t> now, std::size_t page) {
  const std::uint64_t boundary = (e.offset / page + 1) * page;
  const std::size_t head = static_cast<std::size_t>(std::min<std::uint64_t>(boundary - e.offset, e.bytes.size()));
  return now.size() >= head && std::equal(e.bytes.begin(), e.bytes.begin() + static_cast<std::ptrdiff_t>(head),
                                          now.begin());
}

}  // namespace

std::string_view base_name(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::vector<std::uint8_t> encode(const Entry& e) {
  std::vector<std::uint8_t> out(kLayout2, kLayout2 + 4);
  const std::string_view name = std::string_view(e.dat_name).substr(0, 255);
  put(out, e.offset, 4);
  put(out, e.bytes.size(), 4);
  put(out, e.record_length, 2);
  put(out, e.before.size(), 4);
  put(out, name.size(), 1);
  out.insert(out.end(), name.begin(), name.end());
  out.insert(out.end(), e.before.begin(), e.before.end());
  out.insert(out.end(), e.bytes.begin(), e.bytes.end());
  put(out, fnv1a(out.data(), out.size()), 4);
  return out;
}

std::optional<Entry> parse(std::span<const std::uint8_t> b) {
  if (b.size() < kHeader1 + kHashBytes) return std::nullopt;
  const std::size_t body = b.size() - kHashBytes;
  if (get(b.data() + body, 4) != fnv1a(b.data(), body)) return std::nullopt;
  Entry e;
  e.offset = get(b.data() + 4, 4);
  const std::size_t n = get(b.data() + 8, 4);
  if (n == 0 || n > kMaxEntryBytes) return std::nullopt;
  std::size_t at = 0;
  if (std::memcmp(b.data(), kLayout1, 4) == 0) {
    e.layout = 1;
    at = kHeader1;
  } else if (std::memcmp(b.data(), kLayout2, 4) == 0 && b.size() >= kHeader2 + kHashBytes) {
    e.record_length = static_cast<std::uint16_t>(get(b.data() + 12, 2));
    const std::size_t m = get(b.data() + 14, 4);
    const std::size_t k = b[18];
    if (m > n || kHeader2 + k + m + n != body) return std::nullopt;
    at = kHeader2;
    e.dat_name.assign(reinterpret_cast<const char*>(b.data() + at), k);
    at += k;
    e.before.assign(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + m));
    at += m;
  } else {
    return std::nullopt;
  }
  if (at + n != body) return std::nullopt;
  e.bytes.assign(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(body));
  return e;
}

Verdict judge(const Entry& e, const DatView& dat) {
  if (e.offset > dat.size) return Verdict::far;
  const std::uint64_t length = dat.record_length;
  if (length == 0 || e.bytes.empty() || e.offset % length + e.bytes.size() > length) return Verdict::foreign;
  if (dat.at_place.size() > e.bytes.size() || dat.page == 0) return Verdict::foreign;
  if (e.layout == 1) return under_way(e, dat.at_place, dat.page) ? Verdict::replay : Verdict::foreign;
  if (e.record_length != dat.record_length || !same_name(e.dat_name, dat.name)) return Verdict::foreign;
  return consistent(e, dat.at_place) ? Verdict::replay : Verdict::foreign;
}

}  // namespace db::journal
