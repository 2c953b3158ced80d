#include "ui/box_text.h"

#include <algorithm>

#include "platform/platform.h"
#include "support/split.h"
#include "ui/draw.h"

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

void draw_text_box(int x1, int y1, int x2, int y2, std::uint8_t colour, std::string_view title,
                   const support::StringTable& lines) {
  platform::TextScreen& s = platform::current().screen;
  const int inner = x2 - x1 - 1;
  s.text_attr = colour;
  FRAME_DOUBLE(x1, y1, x2, y2, colour, colour, title);
  s.set_window(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
  s.clrscr();
  for (int i = 1; i <= lines.count(); ++i) {
    const std::string_view line = lines.get(i);
    put_clipped(x1 + (inner - static_cast<int>(line.size())) / 2 + 1, y1 + i, line, colour, x1 + 1, x2 - 1);
  }
}

}  // namespace ui
