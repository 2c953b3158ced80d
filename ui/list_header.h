// The header line of a list: the top border of its box between the two corners, W
// characters of "─" carrying either one centred title or a heading over each column.
//
// The header text is split at "/" into at most one piece per template field (pieces of at
// most 78 characters).
//   one piece (or none)  a title: W := max(W, length + 1), starting at column
//                        (W - length) div 2 + 1
//   several pieces       piece i heads template field i: it starts at the field's column in
//                        the row (number width + the field's column) or, for a numeric field
//                        (I, R), ends with the field (start := max(1, column + number width +
//                        width - length)); it is cut to end by column 78 and has a blank on
//                        each side (none before it at column 1); the last heading widens W
//                        to start + length + 1. An empty piece heads nothing.
// Columns are 1-based within the line, which begins at the list's first column.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ui {

// What a heading needs of its template field.
struct HeadingField {
  int column = 0;  // in the template line, from 1
  int width = 0;
  bool numeric = false;
};

struct ListHeading {
  int start = 0;  // column of the heading's first character; 0: no heading
  int length = 0;
};

struct ListHeader {
  std::string line;  // `width` CP866 characters
  int width = 0;     // W, as the header left it
  bool column_headings = false;
  std::vector<ListHeading> headings;  // one per template field when column_headings
};

// The header of a list of width W whose rows begin with a number column of number_width.
ListHeader build_list_header(std::string_view header, const std::vector<HeadingField>& fields,
                             int number_width, int width);

}  // namespace ui
