#include "tests/harness/screen_table.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "tests/harness/screen_text.h"

namespace harness {
namespace {

constexpr std::uint8_t kSingleRule = 0xB3, kDoubleRule = 0xBA;  // │ ║

bool is_rule(std::uint8_t c) { return c == kSingleRule || c == kDoubleRule; }
bool is_top_left(std::uint8_t c) { return c == 0xDA || c == 0xD6 || c == 0xC9; }   // ┌ ╓ ╔
bool is_top_right(std::uint8_t c) { return c == 0xBF || c == 0xB7 || c == 0xBB; }  // ┐ ╖ ╗

struct Column {
  std::string heading;
  int heading_from = 0, heading_to = 0;  // the heading's characters
  int from = 0, to = 0;                  // where its values may stand
};

std::string at(int row, int column) {
  return "row " + std::to_string(row) + " column " + std::to_string(column);
}

}  // namespace

ScreenTable box_table(const platform::TextScreen& screen, int row, int from_column,
                      std::vector<std::string> headings) {
  ScreenTable t;
  t.heading_row = row;
  t.first_row = row + 1;
  t.last_row = row;
  t.headings = std::move(headings);
  int x = from_column;
  while (x <= platform::TextScreen::kColumns && !is_top_left(screen.char_at(x, row))) ++x;
  if (x > platform::TextScreen::kColumns) return t;
  t.left = t.right = x;
  while (t.right < platform::TextScreen::kColumns && !is_top_right(screen.char_at(t.right, row))) ++t.right;
  while (t.last_row < platform::TextScreen::kRows && is_rule(screen.char_at(t.left, t.last_row + 1)))
    ++t.last_row;
  return t;
}

std::vector<std::string> table_faults(const platform::TextScreen& screen, const ScreenTable& t) {
  std::vector<std::string> faults;
  if (t.last_row < t.first_row) return {"no rows of values under row " + std::to_string(t.heading_row)};
  const std::string heads = screen.text(t.heading_row);
  auto cell = [&](int x, int y) { return screen.char_at(x, y); };

  std::vector<int> rules;
  for (int x = t.left + 1; x < t.right; ++x)
    if (is_rule(static_cast<std::uint8_t>(heads[x - 1]))) rules.push_back(x);
  auto rule_after = [&](int x) {
    const auto r = std::upper_bound(rules.begin(), rules.end(), x);
    return r == rules.end() ? t.right : *r;
  };

  std::vector<Column> columns;
  std::size_t search_from = static_cast<std::size_t>(t.left);
  for (const std::string& h : t.headings) {
    const std::optional<std::string> bytes = screen_bytes(h);
    const std::size_t found = bytes ? heads.find(*bytes, search_from) : std::string::npos;
    if (found == std::string::npos || static_cast<int>(found) >= t.right) {
      faults.push_back("heading \"" + h + "\" not found on row " + std::to_string(t.heading_row));
      return faults;
    }
    Column c;
    c.heading = h;
    c.heading_from = c.from = static_cast<int>(found) + 1;
    c.heading_to = c.heading_from + static_cast<int>(bytes->size()) - 1;
    columns.push_back(c);
    search_from = found + bytes->size();
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const int next = i + 1 < columns.size() ? columns[i + 1].heading_from - 2 : t.right - 1;
    columns[i].to = std::min(next, rule_after(columns[i].heading_from) - 1);
  }
  // The position numbers, left of the first heading.
  const int numbers_to = columns.empty() ? t.right - 1 : columns.front().from - 2;

  for (int y = t.first_row; y <= t.last_row; ++y) {
    for (int x : rules)
      if (!is_rule(cell(x, y))) faults.push_back("rule lost at " + at(y, x) + ": " + row_text(screen, y));
    std::vector<bool> under(columns.size(), false), used(columns.size(), false);
    for (int x = t.left + 1; x < t.right;) {
      if (cell(x, y) == ' ' || is_rule(cell(x, y))) {
        ++x;
        continue;
      }
      int end = x;
      while (end + 1 < t.right && cell(end + 1, y) != ' ' && !is_rule(cell(end + 1, y))) ++end;
      const std::string value = cells_text(screen, y, x, end);
      const auto c = std::find_if(columns.begin(), columns.end(),
                                  [&](const Column& col) { return x >= col.from && end <= col.to; });
      if (c != columns.end()) {
        const std::size_t i = static_cast<std::size_t>(c - columns.begin());
        used[i] = true;
        under[i] = under[i] || (x <= c->heading_to && end >= c->heading_from);
      } else if (end > numbers_to) {
        faults.push_back("\"" + value + "\" at " + at(y, x) +
                         " lies in no heading's column: " + row_text(screen, y));
      }
      x = end + 1;
    }
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (used[i] && !under[i])
        faults.push_back("no value under \"" + columns[i].heading + "\" on row " + std::to_string(y) + ": " +
                         row_text(screen, y));
  }
  return faults;
}

}  // namespace harness
