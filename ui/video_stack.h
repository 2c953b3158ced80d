// The video stack ("Видеостек"): a last-in-first-out list of untyped byte copies on which
// every routine that draws over the screen saves what was there. Each entry's copy is a named
// area "СТЕКА" and its node a charge of kNodeBytes, so the stack is limited only by memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "support/memory.h"

namespace ui {

class VideoStack {
 public:
  // What one node costs beside its copy; a push needs the copy's size plus this free.
  static constexpr std::size_t kNodeBytes = 8;

  VideoStack() = default;
  VideoStack(const VideoStack&) = delete;
  VideoStack& operator=(const VideoStack&) = delete;

  // Pushes a copy of `bytes` (at most 65535 of them). False, with nothing pushed, when the
  // largest free block of the installed budget is smaller than size + kNodeBytes.
  bool push(std::span<const std::uint8_t> bytes);

  // Takes the top entry off: copies at most destination.size() of its bytes into destination
  // and returns its size; nothing when the stack is empty.
  std::optional<std::size_t> pop(std::span<std::uint8_t> destination);

  std::size_t depth() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  struct Entry {
    support::Charge node;
    support::Area copy;
  };
  std::vector<Entry> entries_;
};

}  // namespace ui
