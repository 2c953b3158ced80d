/*
 * Converts in two directions. For reading, each cell becomes a UTF-8 glyph, and cells build up
 * into rows and the whole screen; for searching, the wanted UTF-8 becomes CP866 bytes that are
 * compared with the raw row. A raw row has one byte per cell, so byte offset and column agree,
 * which UTF-8 would not give.
 */
#include "tests/harness/screen_text.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/cp866.h"

namespace harness {
namespace {
using platform::TextScreen;

// Row y as UTF-8 without its trailing blanks.
std::string trimmed_row(const TextScreen& screen, int y) {
  std::string r = row_text(screen, y);
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}
}  // namespace

std::string cells_text(const TextScreen& screen, int y, int from, int to) {
  std::string out;
  for (int x = from; x <= to; ++x)
    platform::append_utf8(out, platform::cp866_screen_glyph(screen.char_at(x, y)));
  return out;
}

std::string row_text(const TextScreen& screen, int y) {
  return cells_text(screen, y, 1, TextScreen::kColumns);
}

std::string screen_text(const TextScreen& screen) {
  std::string out;
  for (int y = 1; y <= TextScreen::kRows; ++y) {
    out += trimmed_row(screen, y);
    // Blank rows stay as empty lines, so line n of the result is row n; 25 rows take 24 newlines.
    if (y < TextScreen::kRows) out += '\n';
  }
  return out;
}

std::string screen_dump(const TextScreen& screen) {
  std::string out;
  for (int y = 1; y <= TextScreen::kRows; ++y) {
    char number[8];
    std::snprintf(number, sizeof number, "%2d|", y);
    out += number;
    out += trimmed_row(screen, y);
    out += '\n';
  }
  return out;
}

std::optional<std::string> screen_bytes(std::string_view utf8) {
  std::string out;
  while (!utf8.empty()) {
    char32_t cp = 0;
    std::size_t n = platform::decode_utf8(utf8, cp);
    // Undecodable input ends the conversion; going on with n at 0 would remove nothing and loop
    // for ever.
    if (n == 0) return std::nullopt;
    const int b = platform::unicode_to_cp866(cp, true);
    if (b < 0) return std::nullopt;
    out += static_cast<char>(b);
    utf8.remove_prefix(n);
  }
  return out;
}

std::string cp(std::string_view utf8) {
  if (auto bytes = screen_bytes(utf8)) return *bytes;
  ADD_FAILURE() << "\"" << utf8 << "\" has no CP866 form";
  return {};
}

bool screen_has(const TextScreen& screen, std::string_view utf8) {
  const auto wanted = screen_bytes(utf8);
  if (!wanted) return false;
  for (int y = 1; y <= TextScreen::kRows; ++y)
    if (screen.text(y).find(*wanted) != std::string::npos) return true;
  return false;
}

bool screen_has_at(const TextScreen& screen, int row, int column, std::string_view utf8) {
  const auto wanted = screen_bytes(utf8);
  if (!wanted || row < 1 || row > TextScreen::kRows || column < 1) return false;
  const std::string r = screen.text(row);
  // The length test comes first because compare throws when its start lies past the end. In an
  // 80-byte row, three bytes at column 79 need 78 + 3 = 81, so the answer is false.
  return static_cast<std::size_t>(column - 1) + wanted->size() <= r.size() &&
         r.compare(static_cast<std::size_t>(column - 1), wanted->size(), *wanted) == 0;
}

}  // namespace harness
