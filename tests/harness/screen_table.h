// Reading a table on the screen as its user reads it: headings on one row, values on the rows
// below, between the table's two borders. A table reads well when
//   - every column rule (│ ║) of the heading row goes on through every row of values;
//   - every value (a run of characters without a blank or a rule) lies in the column of one
//     heading: from the heading's first character to the rule after it, or, without a rule,
//     to two columns before the next heading (so that a blank parts neighbouring values);
//     cells before the first heading hold the position numbers;
//   - in every row, the values of a column stand under some character of its heading.
#pragma once

#include <string>
#include <vector>

#include "platform/screen.h"

namespace harness {

struct ScreenTable {
  int heading_row = 0;
  int first_row = 0, last_row = 0;    // the rows of values
  int left = 0, right = 0;            // the border columns; values lie between them
  std::vector<std::string> headings;  // UTF-8, in their order on the heading row
};

// The table of a list box whose top-left corner is the first on `row` from `from_column` on:
// its headings stand in that top border, its values on the rows below, down to the first row
// without a side border in the corner's column. Nothing found: a table without rows.
ScreenTable box_table(const platform::TextScreen& screen, int row, int from_column,
                      std::vector<std::string> headings);

// What keeps the table from reading well, one line per fault with its row and column; empty
// when it reads well. A heading not found on its row is a fault too.
std::vector<std::string> table_faults(const platform::TextScreen& screen, const ScreenTable& table);

}  // namespace harness
