#include "ui/box_text.h"

#include <algorithm>

#include "platform/platform.h"
#include "support/split.h"

namespace ui {

support::StringTable split_lines(std::string_view text, int max_pieces, int max_length) {
  support::StringTable pieces = support::NEW_DSTR_TABLE(max_pieces);
  const int n = support::SPLIT_DYN(text, kItemSeparator, max_pieces, max_length, pieces);
  support::StringTable lines = support::NEW_DSTR_TABLE(n);
  for (int i = 1; i <= n; ++i) lines.set(i, pieces.get(i));
  return lines;
}

int longest_entry(const support::StringTable& table, int first, int last) {
  int longest = 0;
  for (int i = std::max(first, 1); i <= std::min(last, table.count()); ++i)
    longest = std::max(longest, static_cast<int>(table.get(i).size()));
  return longest;
}

void put_clipped(int x, int y, std::string_view s, std::uint8_t colour, int left, int right) {
  platform::TextScreen& screen = platform::current().screen;
  left = std::max(left, 1);
  right = std::min(right, platform::TextScreen::kColumns);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const int column = x + static_cast<int>(i);
    if (column >= left && column <= right) screen.put_cell(column, y, static_cast<std::uint8_t>(s[i]), colour);
  }
}

}  // namespace ui
