/*
 * Hands out zeroed blocks of memory and keeps their sizes charged against one installed budget.
 * GET_AREA takes a Charge first and the block second; the Area then owns both, so destroying or
 * overwriting it frees the block and returns its share. Growing and shrinking build a new Area,
 * copy the old contents and move the result over the old one. They release the old charge before
 * taking the new one, while the old block itself stays alive until the copy is done. Shortages end
 * in shortage(), which does not return.
 */
#include "support/memory.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>
#include <stdexcept>

#include "platform/cp866.h"
#include "platform/environment.h"
#include "support/fatal.h"

namespace support {

namespace {

constexpr std::size_t kMaxBudgetKb = std::size_t{1} << 22;  // 4 GiB: far above any real need

// Area names are strings of at most 79 characters, as their callers pass them.
std::string_view area_name(std::string_view name) { return name.substr(0, 79); }

[[noreturn]] void shortage(std::string_view prefix, std::string_view name) {
  std::string message(prefix);
  message += area_name(name);
  fatal_error_noreturn(message);
}

// A zeroed block; a host that cannot give it is a shortage like any other.
std::unique_ptr<std::uint8_t[]> new_block(std::size_t size, std::string_view prefix, std::string_view name) {
  try {
    // make_unique zeroes the block; EXTEND_AREA relies on that for the elements it adds.
    return std::make_unique<std::uint8_t[]>(size);
  } catch (const std::bad_alloc&) {
    shortage(prefix, name);
  }
}

}  // namespace

MemoryBudget::MemoryBudget(std::size_t total_bytes) : total_(total_bytes) {}

bool MemoryBudget::try_take(std::size_t bytes) {
  // Comparing with the free bytes, not used_ + bytes with total_, keeps a huge request from
  // wrapping around. It needs used_ <= total_, which both methods preserve.
  if (bytes > total_ - used_) return false;
  used_ += bytes;
  return true;
}

void MemoryBudget::give_back(std::size_t bytes) {
  // used_ is unsigned and would wrap to a huge number without this check.
  if (bytes > used_) throw std::logic_error("memory budget: more given back than taken");
  used_ -= bytes;
}

std::size_t memory_budget_bytes(const platform::Environment& env) {
  // Gives 0 for text that is not entirely a number: "640" gives 640, but "640K" stops at the K and
  // gives 0. A number too large for the type counts as the maximum, not as malformed.
  auto parse = [](std::string_view text) -> std::size_t {
    std::size_t kb = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, kb);
    if (ec == std::errc::result_out_of_range) return kMaxBudgetKb;
    if (ec != std::errc() || ptr != end) return 0;
    return std::min(kb, kMaxBudgetKb);
  };
  std::size_t kb = parse(platform::setting(env, platform::settings::kMemoryKb));
  // 0 stands for unset, malformed and a real zero alike; the default is text too and goes through
  // the same parser.
  if (kb == 0) kb = parse(platform::settings::kMemoryKb.fallback);
  return kb * 1024;
}

MemoryBudget& memory() { return platform::Installed<MemoryBudget>::get("no memory budget installed"); }

bool has_memory() { return platform::Installed<MemoryBudget>::has(); }

// The source must forget its budget, or both destructors would give the same bytes back.
Charge::Charge(Charge&& other) noexcept : budget_(other.budget_), bytes_(other.bytes_) {
  other.budget_ = nullptr;
  other.bytes_ = 0;
}

Charge& Charge::operator=(Charge&& other) noexcept {
  if (this != &other) {
    // The share held so far goes back before the new one is adopted.
    release();
    budget_ = other.budget_;
    bytes_ = other.bytes_;
    other.budget_ = nullptr;
    other.bytes_ = 0;
  }
  return *this;
}

Charge Charge::take(std::size_t bytes) {
  Charge c;
  MemoryBudget& m = memory();
  // On failure the budget pointer stays null, which is what operator bool tests. A successful take
  // of 0 bytes therefore still counts as true.
  if (m.try_take(bytes)) {
    c.budget_ = &m;
    c.bytes_ = bytes;
  }
  return c;
}

// Clearing the pointer makes a second call harmless. EXTEND_AREA and DEC_AREA depend on this: they
// release early, and the move assignment that follows releases again.
void Charge::release() {
  if (budget_) budget_->give_back(bytes_);
  budget_ = nullptr;
  bytes_ = 0;
}

Area::Area(Area&& other) noexcept
    : bytes_(std::move(other.bytes_)),
      size_(other.size_),
      name_(std::move(other.name_)),
      charge_(std::move(other.charge_)) {
  // The pointer and the charge empty themselves when moved from, but a plain size does not; left
  // alone, empty() would be false for an area without data.
  other.size_ = 0;
}

Area& Area::operator=(Area&& other) noexcept {
  if (this != &other) {
    bytes_ = std::move(other.bytes_);
    size_ = other.size_;
    name_ = std::move(other.name_);
    charge_ = std::move(other.charge_);
    other.size_ = 0;
  }
  return *this;
}

void Area::reset() {
  bytes_.reset();
  size_ = 0;
  charge_.release();
}

Area GET_AREA(std::uint16_t size, std::string_view name) {
  constexpr std::string_view kPrefix = "Мало памяти для "_cp;
  Area a;
  a.name_ = area_name(name);
  // This return comes before memory() is called, so a size of 0 works even with no budget
  // installed. The area still carries its name.
  if (size == 0) return a;
  MemoryBudget& m = memory();
  // Check-first compares with the largest free block, allocate-then-check notices the failed
  // take: with an unfragmented budget both refuse exactly the same requests.
  if (size > kMaxAreaBytes || (m.mode() == AllocationMode::check_first && m.max_avail() < size))
    shortage(kPrefix, name);
  a.charge_ = Charge::take(size);
  if (!a.charge_) shortage(kPrefix, name);
  a.bytes_ = new_block(size, kPrefix, name);
  a.size_ = size;
  return a;
}

Area GET_ZERO_AREA(std::uint16_t size, std::string_view name) {
  Area a = GET_AREA(size, name);
  std::fill(a.bytes().begin(), a.bytes().end(), std::uint8_t{0});
  return a;
}

std::uint16_t EXTEND_AREA(Area& ref, std::uint16_t element_size, std::uint16_t count, std::uint16_t increment,
                          std::string_view name) {
  constexpr std::string_view kPrefix = "Мало памяти для расширения "_cp;
  if (element_size == 0) throw std::invalid_argument("EXTEND_AREA: element size 0");
  MemoryBudget& m = memory();
  const long long s = element_size;
  // The old area is given back first, so its bytes count as free.
  const long long free = static_cast<long long>(std::min<std::size_t>(m.max_avail() + ref.size(), 1LL << 40));
  // Takes what fits or what was asked for, whichever is less. With 10-byte elements, count 5,
  // increment 3, a 50-byte old area and 24 bytes free, free is 74, (74 - 4) / 10 gives 7, and 7 is
  // less than 8, so the array grows to 7 elements.
  long long n = std::min((free - 4) / s, static_cast<long long>(count) + increment);
  n = std::min(n, static_cast<long long>(kMaxAreaBytes) / s);
  // Also catches an increment of 0 and a negative n.
  if (n <= count) shortage(kPrefix, name);

  const std::size_t new_size = static_cast<std::size_t>(n * s);
  // Only the accounting is released here; the old block must survive until MOVE_AREA has read it.
  ref.charge_.release();
  Area grown;
  grown.name_ = area_name(name);
  grown.charge_ = Charge::take(new_size);
  if (!grown.charge_) shortage(kPrefix, name);
  grown.bytes_ = new_block(new_size, kPrefix, name);
  grown.size_ = new_size;
  // Limited by the real size of the old area, so a count larger than it holds reads nothing past
  // its end.
  MOVE_AREA(std::min(static_cast<std::size_t>(count) * element_size, ref.size()), grown.data(), ref.data());
  ref = std::move(grown);
  return static_cast<std::uint16_t>(n);
}

void DEC_AREA(Area& ref, std::uint16_t old_size, std::uint16_t new_size) {
  if (new_size > old_size) fatal_error_noreturn("ОШИБКА DEC_AREA"_cp);
  // Released first so that shrinking succeeds even when the budget is full.
  ref.charge_.release();
  Area shrunk = GET_AREA(new_size, "DEC_AREA");
  // old_size serves only the check above; the copy goes by the area's real size, and bytes beyond
  // it stay zero.
  MOVE_AREA(std::min<std::size_t>(new_size, ref.size()), shrunk.data(), ref.data());
  ref = std::move(shrunk);
}

void MOVE_AREA(std::size_t count, void* destination, const void* source) {
  // Equal pointers leave here, so they are not taken for an upward overlap below.
  if (count == 0 || destination == source) return;
  const auto d = reinterpret_cast<std::uintptr_t>(destination);
  const auto s = reinterpret_cast<std::uintptr_t>(source);
  // Half-open ranges: 10 bytes from 100 to 110 only touch and do not overlap, while 10 bytes from
  // 105 to 100 do.
  const bool overlap = d < s + count && s < d + count;
  if (!overlap) {
    std::memcpy(destination, source, count);
  } else if (d < s) {
    std::memmove(destination, source, count);
  } else {
    // An area that grows or shrinks never moves upwards onto itself.
    fatal_error_noreturn("НЕПРАВИЛЬНОЕ ВЫДЕЛЕНИЕ ПАМЯТИ ДЛЯ EXTEND(dec)_AREA"_cp);
  }
}

void set_check_first() { memory().set_mode(AllocationMode::check_first); }
void set_allocate_then_check() { memory().set_mode(AllocationMode::allocate_then_check); }

}  // namespace support
