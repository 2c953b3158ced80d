// The list's header line and the search prefix rules, as pure functions.
#include "ui/list_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp866.h"
#include "support/runtime.h"
#include "ui/list_search.h"

namespace ui {
namespace {

// The expected lines are kept as readable UTF-8, while the functions under test work on CP866,
// where one byte is one screen column; these two helpers convert at that border, so widths and
// positions count bytes of the CP866 text.
std::string utf8(std::string_view cp866) { return platform::cp866_to_utf8(cp866); }
std::string cp(std::string_view utf8) { return platform::utf8_to_cp866(utf8); }
// Appended piece by piece because "─" takes several bytes in UTF-8, so the string(n, char)
// constructor cannot build it; n counts columns.
std::string rule(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "─";
  return s;
}

class ListHeaderTest : public ::testing::Test {
 protected:
  // Declared before scope_, which refers to it: members are built in this order and destroyed in
  // reverse, so the runtime outlives its scope.
  support::Runtime runtime_;
  support::RuntimeScope scope_{runtime_};
};

// Each row gives a header, its fields and the box width going in, then the line and width coming
// out. A title is centred, (22 - 8) / 2 = 7 rule characters before it, while a heading is placed
// by its field. The last heading can widen the box: 12 characters from column 5 end at 16, and a
// blank and one rule character make 18.
TEST_F(ListHeaderTest, TitleOrColumnHeadings) {
  // Start column counted from 1, field width, and whether the field is numeric and so has its
  // heading right-aligned.
  const std::vector<HeadingField> name_and_number = {{3, 10, false}, {15, 4, true}};
  const struct {
    const char* what;
    std::string header;
    std::vector<HeadingField> fields;
    // number_width shifts the fields to the right: with 2, the field at column 3 gets its heading
    // at column 5.
    int number_width, width;
    std::string line;  // UTF-8
    int want_width;
    bool headings;
  } cases[] = {
      {"one piece is a centred title", "Выберите", name_and_number, 2, 22, rule(7) + "Выберите" + rule(7), 22,
       false},
      {"a title wider than the box widens it", "ABCDEFGHIJ", name_and_number, 0, 8, "ABCDEFGHIJ" + rule(1),
       11, false},
      {"no header: only the rule", "", name_and_number, 2, 22, rule(22), 22, false},
      {"each heading over its column, a numeric one ending with its field", "Name/N", name_and_number, 2, 22,
       rule(3) + " Name " + rule(9) + " N " + rule(1), 22, true},
      {"a heading at column 1 has no blank before it",
       "AB/C",
       {{1, 5, false}, {8, 3, false}},
       0,
       12,
       "AB " + rule(3) + " C " + rule(3),
       12,
       true},
      {"the last heading widens the box",
       "A/Long heading",
       {{1, 3, false}, {5, 3, false}},
       0,
       9,
       "A " + rule(1) + " Long heading " + rule(1),
       18,
       true},
      {"a heading is cut to end by column 78",
       "A/" + std::string(20, 'h'),
       {{1, 3, false}, {70, 5, false}},
       0,
       76,
       "A " + rule(66) + " " + std::string(9, 'h') + " " + rule(1),
       80,
       true},
      {"a numeric heading longer than its field starts at column 1",
       "Total/B",
       {{2, 2, true}, {9, 2, false}},
       0,
       12,
       "Total " + rule(1) + " B " + rule(2),
       12,
       true},
      {"pieces beyond the fields are dropped; an empty one heads nothing",
       "A//C/D",
       {{1, 2, false}, {4, 2, false}, {7, 2, false}},
       0,
       10,
       "A " + rule(3) + " C " + rule(2),
       10,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ListHeader h = build_list_header(cp(c.header), c.fields, c.number_width, c.width);
    EXPECT_EQ(utf8(h.line), c.line);
    EXPECT_EQ(h.width, c.want_width);
    EXPECT_EQ(h.column_headings, c.headings);
  }
  // Where each heading stands, for painting the search column's heading.
  const ListHeader h = build_list_header("Name/N", name_and_number, 2, 22);
  // An assertion that stops the test, since the lines below index both elements.
  ASSERT_EQ(h.headings.size(), 2u);
  EXPECT_EQ(h.headings[0].start, 5);
  EXPECT_EQ(h.headings[0].length, 4);
  // The numeric field covers 15 + 2 = 17 to 20, and the one-letter heading ends with it.
  EXPECT_EQ(h.headings[1].start, 20);
}

TEST(ListSearchPrefix, TypingBackspaceAndCompletion) {
  EXPECT_EQ(prefix_with("IV", 'a', false), "IVA");
  EXPECT_EQ(prefix_with(cp("ИВ"), cp("а")[0], false), cp("ИВА"));  // Cyrillic upper-cased too
  EXPECT_EQ(prefix_with("", ' ', false), " ");
  EXPECT_EQ(prefix_with("1", '2', true), "12");
  EXPECT_EQ(prefix_without_last("IVA", false), "IV");
  EXPECT_EQ(prefix_without_last("A ", false), "A");
  EXPECT_EQ(prefix_without_last("", false), "");

  // Completion takes blanks standing next in the value, then a word; the blanks after that word
  // come along too, both of them in the second row.
  const struct {
    std::string prefix, value;
    int width;
    std::string want;
  } completions[] = {
      {"IV", "IVANOV IVAN  PETROVICH", 30, "IVANOV "},  // the word, then the blanks after it
      {"IVANOV ", "IVANOV IVAN  PETROVICH", 30, "IVANOV IVAN  "},
      {"IVANOV", "IVANOV IVAN", 30, "IVANOV IVAN"},  // the blanks there first
      {"", "IVANOV IVAN", 30, "IVANOV "},
      {"IVANOV IVAN", "IVANOV IVAN", 30, "IVANOV IVAN"},  // nothing more to take
      {"IV", "IVANOV IVAN", 4, "IVAN"},                   // cut to the field's width
  };
  for (const auto& c : completions) {
    SCOPED_TRACE(c.prefix + "|" + c.value);
    EXPECT_EQ(completed_prefix(c.prefix, c.value, c.width), c.want);
  }
}

TEST(ListSearchPrefix, FieldText) {
  EXPECT_EQ(search_field_text("AB", false, 5), "AB   ");
  EXPECT_EQ(search_cursor_offset("AB", false, 5), 2);
  // A full field leaves no column after the prefix, so the offset, counted from 0, stays on the
  // last one: 4, not 5.
  EXPECT_EQ(search_cursor_offset("ABCDE", false, 5), 4);
  EXPECT_EQ(search_field_text("12", true, 5), "   12");
  // Right-aligned text keeps the cursor on its last digit.
  EXPECT_EQ(search_cursor_offset("12", true, 5), 4);
}

}  // namespace
}  // namespace ui
