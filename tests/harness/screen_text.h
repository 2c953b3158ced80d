// Reading a text screen in tests: rows as UTF-8, whole-screen dumps, text search.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace harness {

// Cells from..to of row y (1-based) as UTF-8, control bytes as their PC glyphs.
std::string cells_text(const platform::TextScreen& screen, int y, int from, int to);
// Row y, all 80 cells, as cells_text.
std::string row_text(const platform::TextScreen& screen, int y);
// The 25 rows as UTF-8, trailing blanks cut, joined by '\n'.
std::string screen_text(const platform::TextScreen& screen);
// screen_text with row numbers, for failure messages.
std::string screen_dump(const platform::TextScreen& screen);

// UTF-8 text (box characters and PC glyphs included) as the CP866 bytes it shows as; nothing
// when a character has no CP866 form.
std::optional<std::string> screen_bytes(std::string_view utf8);
// screen_bytes of a test's own text; a text without a CP866 form fails the test (and gives "").
std::string cp(std::string_view utf8);

// True when the UTF-8 text stands on one row of the screen, anywhere / at (row, column).
bool screen_has(const platform::TextScreen& screen, std::string_view utf8);
bool screen_has_at(const platform::TextScreen& screen, int row, int column, std::string_view utf8);

}  // namespace harness
