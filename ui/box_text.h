// Helpers the boxes and menus share: texts split into line tables and direct writes kept
// inside a column range (boxes write their lines cell by cell, so a line that fills the
// inside to its last cell never scrolls the window).
#pragma once

#include <cstdint>
#include <string_view>

#include "support/heap_strings.h"
#include "support/strings.h"

namespace ui {

// The item or line separator of texts, menus and key bars.
using support::kItemSeparator;

// A table of heap strings holding text split at "/" by SPLIT_DYN: at most max_pieces
// pieces of at most max_length characters; the table's count is the number of pieces.
support::StringTable split_lines(std::string_view text, int max_pieces, int max_length);

// Length of the longest of entries first..last.
int longest_entry(const support::StringTable& table, int first, int last);

// Writes s from column x of row y in the colour, only into columns left..right (1-based,
// further limited to the screen); the window and the current colour are not used.
void put_clipped(int x, int y, std::string_view s, std::uint8_t colour, int left, int right);

// A double-framed box x1..x2, y1..y2 in colour with its title; the inside cleared through the
// window (left set to the inside) and line i of `lines` centred on inner row i. The current
// colour becomes the box colour.
void draw_text_box(int x1, int y1, int x2, int y2, std::uint8_t colour, std::string_view title,
                   const support::StringTable& lines);

}  // namespace ui
