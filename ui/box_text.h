// Helpers the boxes and menus share: texts split into line tables and direct writes kept
// inside a column range (boxes write their lines cell by cell, so a line that fills the
// inside to its last cell never scrolls the window).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/heap_strings.h"
#include "support/strings.h"

namespace ui {

// The item or line separator of texts, menus and key bars.
using support::kItemSeparator;

// A table of heap strings holding text split at "/" by SPLIT_DYN: at most max_pieces
// pieces of at most max_length characters; the table's count is the number of pieces.
support::StringTable split_lines(std::string_view text, int max_pieces, int max_length);

// A box line that is wider than the box is continued, never cut: it fills rows of `width`
// characters, broken at a blank where the row has one (the blanks at the break are dropped;
// a word longer than the row is cut), and each row is filled out with blanks to the width, so
// that all start at the box's left edge (a row of full width centres there). A line that fits
// is one row as it is. At most max_rows rows; what would follow is dropped.
std::vector<std::string> continued_rows(std::string_view line, std::size_t width, std::size_t max_rows);

// Text put into a box's text as it is, a path above all: its "/" are characters there, not
// line breaks, so a POSIX path reads as the user types it. Each "/" is carried as
// kLiteralSlash, a byte no path holds, which box_rows shows as "/" again. For the texts of
// MESSAGE_BOX and BUTTON_BOX; the error and warning boxes do not split, and take paths plain.
inline constexpr char kLiteralSlash = '\0';
std::string path_in_box(std::string_view path);

// The rows of a box's text: split at "/" as SPLIT_DYN splits (the pieces whole), each line
// continued_rows of `width`, at most max_rows rows in all, kLiteralSlash shown as "/". Lines
// up to the width come out as split_lines gives them.
support::StringTable box_rows(std::string_view text, int max_rows, int width);

// Length of the longest of entries first..last.
int longest_entry(const support::StringTable& table, int first, int last);

// Writes s from column x of row y in the colour, only into columns left..right (1-based,
// further limited to the screen); the window and the current colour are not used.
void put_clipped(int x, int y, std::string_view s, std::uint8_t colour, int left, int right);

// s cut or padded with blanks to exactly `width` cells from column x of row y, in the colour
// (direct writes, as put_clipped).
void put_field(int x, int y, int width, std::string_view s, std::uint8_t colour);

// A double-framed box x1..x2, y1..y2 in colour with its title; the inside cleared through the
// window (left set to the inside) and line i of `lines` centred on inner row i. The current
// colour becomes the box colour.
void draw_text_box(int x1, int y1, int x2, int y2, std::uint8_t colour, std::string_view title,
                   const support::StringTable& lines);

}  // namespace ui
