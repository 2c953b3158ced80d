#include "app/shell/findings.h"

#include <algorithm>

#include "platform/cp866.h"
#include "support/numbers.h"

namespace app {
namespace {

template <class T, class Text>
std::string listed(std::span<const T> items, Text text) {
  std::string s;
  for (std::size_t i = 0; i < items.size() && i < kListedNumbers; ++i) s += (i ? ", " : "") + text(items[i]);
  if (items.size() > kListedNumbers)
    s += std::string(" и ещё "_cp) +
         support::LONG_STR(static_cast<std::int32_t>(items.size() - kListedNumbers));
  return s;
}

// The words of text into lines of at most width characters, the first line starting with
// `first`, the others with `next`; a word longer than a line is cut.
void fill(std::string_view text, const std::string& first, const std::string& next, std::size_t width,
          std::vector<std::string>& lines) {
  std::string line = first;
  bool empty = true;  // the line holds no word yet
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(at, end - at);
    at = end + 1;
    while (!word.empty()) {
      if (line.size() + word.size() + (empty ? 0 : 1) <= width) {
        if (!empty) line += ' ';
        line += word;
        empty = false;
        break;
      }
      if (empty) {
        const std::size_t piece = width > line.size() ? width - line.size() : 1;
        lines.push_back(line + std::string(word.substr(0, piece)));
        word.remove_prefix(std::min(piece, word.size()));
      } else {
        lines.push_back(line);
      }
      line = next;
      empty = true;
    }
  }
  if (!empty) lines.push_back(line);
}

}  // namespace

std::string numbers_text(std::span<const std::uint32_t> numbers) {
  return listed(numbers, [](std::uint32_t n) { return support::LONG_STR(static_cast<std::int32_t>(n)); });
}

std::string names_text(std::span<const std::string> names) {
  return listed(names, [](const std::string& n) { return n; });
}

std::vector<std::string> finding_lines(const Finding& f, std::size_t width) {
  std::vector<std::string> lines;
  fill(f.file + ": " + f.what + ".", "", "  ", width, lines);
  fill(f.todo + ".", std::string("  Что делать: "_cp), "    ", width, lines);
  return lines;
}

}  // namespace app
