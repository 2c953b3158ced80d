/*
 * Keeps byte copies in a vector whose back is the top; push checks size and memory before it takes
 * anything, so a refusal leaves the stack unchanged.
 */
#include "ui/video_stack.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/cp866.h"

namespace ui {

bool VideoStack::push(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > std::numeric_limits<std::uint16_t>::max()) return false;
  if (support::memory().max_avail() < bytes.size() + kNodeBytes) return false;
  Entry e;
  e.node = support::Charge::take(kNodeBytes);
  e.copy = support::GET_AREA(static_cast<std::uint16_t>(bytes.size()), "СТЕКА"_cp);
  if (!bytes.empty()) std::memcpy(e.copy.data(), bytes.data(), bytes.size());
  entries_.push_back(std::move(e));
  return true;
}

std::optional<std::size_t> VideoStack::pop(std::span<std::uint8_t> destination) {
  if (entries_.empty()) return std::nullopt;
  Entry& top = entries_.back();
  // The size is read before pop_back destroys the entry. A 4000-byte entry popped into 100 bytes
  // returns 4000, and the rest is lost.
  const std::size_t size = top.copy.size();
  const std::size_t n = std::min(size, destination.size());
  if (n > 0) std::memcpy(destination.data(), top.copy.data(), n);
  entries_.pop_back();
  return size;
}

}  // namespace ui
