#include "ui/box_text.h"

#include <algorithm>

#include "platform/platform.h"
#include "support/split.h"
#include "ui/draw.h"

namespace ui {

support::StringTable split_lines(std::string_view text, int max_pieces, int max_length) {
  support::StringTable pieces = support::NEW_DSTR_TABLE(max_pieces);
  const int n = support::SPLIT_DYN(text, kItemSeparator, max_pieces, max_length, pieces);
  // The first table is sized for the maximum, so the n pieces move to one whose count is n;
  // callers loop up to count().
  support::StringTable lines = support::NEW_DSTR_TABLE(n);
  for (int i = 1; i <= n; ++i) lines.set(i, pieces.get(i));
  return lines;
}

std::vector<std::string> continued_rows(std::string_view line, std::size_t width, std::size_t max_rows) {
  std::vector<std::string> rows;
  if (max_rows == 0) return rows;
  if (line.size() <= width || width == 0) {
    rows.emplace_back(line.substr(0, width));
    return rows;
  }
  std::size_t at = 0;
  while (at < line.size() && rows.size() < max_rows) {
    std::size_t take = std::min(width, line.size() - at);
    // A word that would be cut goes to the next row whole, when a blank before it in this row
    // leaves room to break; a word longer than the row (a path) is cut.
    if (at + take < line.size() && line[at + take] != ' ') {
      const std::size_t blank = line.substr(at, take).rfind(' ');
      if (blank != std::string_view::npos && blank > 0) take = blank;
    }
    std::string row(line.substr(at, take));
    row.resize(width, ' ');
    rows.push_back(std::move(row));
    at += take;
    if (at < line.size() && line[at] == ' ') at = std::min(line.find_first_not_of(' ', at), line.size());
  }
  return rows;
}

std::string path_in_box(std::string_view path) {
  std::string carried(path);
  std::replace(carried.begin(), carried.end(), kItemSeparator, kLiteralSlash);
  return carried;
}

support::StringTable box_rows(std::string_view text, int max_rows, int width) {
  const std::size_t most = static_cast<std::size_t>(std::max(max_rows, 0));
  std::vector<std::string> rows;
  for (std::string line : support::dyn_pieces(text, kItemSeparator, max_rows)) {
    // Restored only after the split; done earlier, the "/" of a path would break the line.
    std::replace(line.begin(), line.end(), kLiteralSlash, kItemSeparator);
    std::vector<std::string> more =
        continued_rows(line, static_cast<std::size_t>(std::max(width, 0)), most - rows.size());
    for (std::string& row : more) rows.push_back(std::move(row));
    if (rows.size() == most) break;
  }
  support::StringTable table = support::NEW_DSTR_TABLE(static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) table.set(static_cast<int>(i) + 1, rows[i]);
  return table;
}

int longest_entry(const support::StringTable& table, int first, int last) {
  int longest = 0;
  for (int i = std::max(first, 1); i <= std::min(last, table.count()); ++i)
    longest = std::max(longest, static_cast<int>(table.get(i).size()));
  return longest;
}

void put_clipped(int x, int y, std::string_view s, std::uint8_t colour, int left, int right) {
  // The part of s inside left..right (and the screen, which put_text keeps to).
  const int from = std::max(left, x);
  // With x = -2, ten characters and left = 2, columns 2..7 get the text from index 4. An empty s
  // ends before it starts and returns below.
  const int to = std::min(right, x + static_cast<int>(s.size()) - 1);
  if (from > to) return;
  platform::current().screen.put_text(
      from, y, s.substr(static_cast<std::size_t>(from - x), static_cast<std::size_t>(to - from + 1)), colour);
}

void put_field(int x, int y, int width, std::string_view s, std::uint8_t colour) {
  if (width <= 0) return;
  s = s.substr(0, static_cast<std::size_t>(width));
  platform::TextScreen& screen = platform::current().screen;
  screen.put_text(x, y, s, colour);
  screen.fill(x + static_cast<int>(s.size()), y, x + width - 1, y, ' ', colour);
}

void draw_text_box(int x1, int y1, int x2, int y2, std::uint8_t colour, std::string_view title,
                   const support::StringTable& lines) {
  platform::TextScreen& s = platform::current().screen;
  const int inner = x2 - x1 - 1;
  s.text_attr = colour;
  FRAME_DOUBLE(x1, y1, x2, y2, colour, colour, title);
  // The window must exclude the frame, or clearing would wipe it.
  s.set_window(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
  s.clrscr();
  for (int i = 1; i <= lines.count(); ++i) {
    const std::string_view line = lines.get(i);
    // An odd spare cell falls on the right: 7 characters in 20 inner cells leave 6 before and 7
    // after.
    put_clipped(x1 + (inner - static_cast<int>(line.size())) / 2 + 1, y1 + i, line, colour, x1 + 1, x2 - 1);
  }
}

}  // namespace ui
