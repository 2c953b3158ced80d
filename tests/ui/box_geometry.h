// Finding the boxes the toolkit drew on a test screen.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>

#include "platform/screen.h"
#include "tests/harness/harness.h"

namespace boxtest {

struct Rect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
  friend std::ostream& operator<<(std::ostream& o, const Rect& r) {
    return o << "(" << r.x1 << "," << r.y1 << ")-(" << r.x2 << "," << r.y2 << ")";
  }
};

// The first frame (scanning rows, then columns) whose top-left corner is `top_left` (CP866:
// 201 double, 218 single): its right edge is the first matching top-right corner on that row,
// its bottom the first matching bottom-left corner in that column.
inline std::optional<Rect> find_frame(const platform::TextScreen& s, std::uint8_t top_left = 201) {
  const std::uint8_t top_right = top_left == 201 ? 187 : 191;
  const std::uint8_t bottom_left = top_left == 201 ? 200 : 192;
  for (int y = 1; y <= platform::TextScreen::kRows; ++y)
    for (int x = 1; x <= platform::TextScreen::kColumns; ++x) {
      if (s.char_at(x, y) != top_left) continue;
      Rect r{x, y, 0, 0};
      for (int x2 = x + 1; x2 <= platform::TextScreen::kColumns && !r.x2; ++x2)
        if (s.char_at(x2, y) == top_right) r.x2 = x2;
      for (int y2 = y + 1; y2 <= platform::TextScreen::kRows && !r.y2; ++y2)
        if (s.char_at(x, y2) == bottom_left) r.y2 = y2;
      if (r.x2 && r.y2) return r;
    }
  return std::nullopt;
}

// A harness, whose support runtime the boxes need (splitting texts reads its switch).
class BoxTest : public harness::HarnessTest {};

}  // namespace boxtest
