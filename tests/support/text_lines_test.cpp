/*
 * Checks how a text held as a list of lines is tidied, with the current line number kept in step,
 * and when such a text counts as empty.
 */
#include "support/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(TextLines, NormalisedAsTheHolderKeepsThem) {
  const struct {
    const char* what;
    Lines lines;
    int current;
    Lines want;
    int want_current;
  } cases[] = {
      {"trailing spaces and NULs go", {"ab  ", std::string("cd\0\0", 4)}, 2, {"ab", "cd"}, 2},
      {"inner blank lines stay", {"a", " ", "b"}, 3, {"a", "", "b"}, 3},
      {"empty lines at the end go; the current line stays within the text", {"a", "", "  "}, 3, {"a"}, 1},
      {"empty lines at the start go; the current line moves with its text",
       {"", " ", "a", "b"},
       4,
       {"a", "b"},
       2},
      {"a current line among those dropped at the start becomes 1", {"", "a"}, 1, {"a"}, 1},
      {"leading spaces of a line stay", {"  a"}, 1, {"  a"}, 1},
      {"an empty text: current 1", {"", ""}, 2, {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The call changes both the lines and the current number, so it works on copies of the
    // constant table.
    Lines lines = c.lines;
    int current = c.current;
    support::normalise_text_lines(lines, current);
    EXPECT_EQ(lines, c.want);
    EXPECT_EQ(current, c.want_current);
  }
}

TEST(TextLines, EmptyMeansOnlyBlanks) {
  EXPECT_TRUE(support::text_is_empty({}));
  // The string with a NUL is built by count, because the literal "\0" would be taken as an empty
  // string.
  EXPECT_TRUE(support::text_is_empty({"", "  ", std::string(1, '\0')}));
  EXPECT_FALSE(support::text_is_empty({"", " x"}));
}

}  // namespace
