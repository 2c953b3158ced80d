#include "support/heap_strings.h"

#include <algorithm>
#include <cstring>

#include "platform/cp866.h"
#include "support/fatal.h"
#include "support/numbers.h"
#include "support/strings.h"

namespace support {
namespace {

constexpr std::string_view kDynName = "дин. строки"_cp;
constexpr std::string_view kTableName = "TBP";
// A far reference of the original: the header holds n + 1 of them.
constexpr std::size_t kReferenceBytes = 4;

std::string_view stored(const Area& a) {
  if (a.empty()) return {};
  return {reinterpret_cast<const char*>(a.data()) + 1, a.data()[0]};
}

// The header area; a table whose header exceeds the largest area is a shortage as well.
Area table_header(int n) {
  const std::size_t bytes = (static_cast<std::size_t>(n) + 1) * kReferenceBytes;
  if (bytes > kMaxAreaBytes)
    fatal_error_noreturn(std::string("Мало памяти для "_cp) + std::string(kTableName));
  return GET_AREA(static_cast<std::uint16_t>(bytes), kTableName);
}

}  // namespace

std::string_view DynStr::view() const { return stored(area_); }

void SET_DSTR(DynStr& ref, std::string_view text) {
  // A copy first: the text may be the old string itself, which is released before the new
  // block is taken (so a string can be replaced when memory holds only one of the two).
  const std::string s(text.substr(0, kMaxShort));
  ref.area_.reset();
  if (s.empty()) return;
  Area a = GET_AREA(static_cast<std::uint16_t>(s.size() + 1), kDynName);
  if (a.empty()) return;  // a returning error mode after a shortage
  a.data()[0] = static_cast<std::uint8_t>(s.size());
  std::memcpy(a.data() + 1, s.data(), s.size());
  ref.area_ = std::move(a);
}

void FREE_DSTR(DynStr& ref) { ref.area_.reset(); }

void StringTable::check_index(int i) const {
  if (i < 1 || i > count_) fatal_error_noreturn("TBP: ill index " + LONG_STR(i) + " of " + LONG_STR(count_));
}

std::string_view StringTable::get(int i) const {
  check_index(i);
  return fixed_ ? stored(fixed_strings_[static_cast<std::size_t>(i - 1)])
                : heap_strings_[static_cast<std::size_t>(i - 1)].view();
}

void StringTable::set(int i, std::string_view s) {
  check_index(i);
  if (!fixed_) {
    SET_DSTR(heap_strings_[static_cast<std::size_t>(i - 1)], s);
    return;
  }
  Area& a = fixed_strings_[static_cast<std::size_t>(i - 1)];
  if (a.empty()) return;
  s = s.substr(0, static_cast<std::size_t>(capacity_));
  std::memmove(a.data() + 1, s.data(), s.size());  // s may lie in this very entry
  a.data()[0] = static_cast<std::uint8_t>(s.size());
}

void StringTable::swap_entries(int i, int j) {
  check_index(i);
  check_index(j);
  if (fixed_)
    std::swap(fixed_strings_[static_cast<std::size_t>(i - 1)],
              fixed_strings_[static_cast<std::size_t>(j - 1)]);
  else
    std::swap(heap_strings_[static_cast<std::size_t>(i - 1)], heap_strings_[static_cast<std::size_t>(j - 1)]);
}

void StringTable::clear_strings() {
  for (Area& a : fixed_strings_)
    if (!a.empty()) a.data()[0] = 0;
  for (DynStr& d : heap_strings_) FREE_DSTR(d);
}

StringTable NEW_FIXED_TABLE(int n, int capacity) {
  StringTable t;
  n = std::max(n, 0);
  capacity = std::clamp(capacity, 0, static_cast<int>(kMaxShort));
  t.header_ = table_header(n);
  t.count_ = n;
  t.capacity_ = capacity;
  t.fixed_ = true;
  t.fixed_strings_.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    t.fixed_strings_.push_back(GET_ZERO_AREA(static_cast<std::uint16_t>(capacity + 1), kTableName));
  return t;
}

StringTable NEW_DSTR_TABLE(int n) {
  StringTable t;
  n = std::max(n, 0);
  t.header_ = table_header(n);
  t.count_ = n;
  t.heap_strings_.resize(static_cast<std::size_t>(n));
  return t;
}

void FREE_TABLE(StringTable& table) { table = StringTable(); }

void FREE_TABLE_STRINGS(StringTable& table) { table.clear_strings(); }

void SORT_TABLE(StringTable& table, int from, int to) {
  from = std::max(from, 1);
  to = std::min(to, table.count());
  // After each pass the greatest of the range stands at its end: the next pass stops before.
  bool swapped = true;
  for (int end = to; swapped && end > from; --end) {
    swapped = false;
    for (int i = from; i < end; ++i) {
      const std::string_view a = table.get(i), b = table.get(i + 1);
      const int c = COMPARE_BYTES(a.data(), b.data(), std::min(a.size(), b.size()));
      if (c > 0 || (c == 0 && a.size() > b.size())) {
        table.swap_entries(i, i + 1);
        swapped = true;
      }
    }
  }
}

}  // namespace support
