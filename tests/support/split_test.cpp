/*
 * Checks how a text is split at a separator into a string table, for a table of fixed-length
 * strings and for one of dynamic strings. The split functions return the number of pieces stored,
 * and the pieces helper reads that many back for comparison. The two forms differ in how they
 * treat blanks, and both must respect the piece limit, the length limit and the size of the table.
 */
#include "support/split.h"

#include <gtest/gtest.h>

#include "platform/cp866.h"
#include "support_env.h"

namespace {

using namespace support;

// Tables count from 1. The result holds views and not copies, so it is good only while the table
// lives and is not refilled.
std::vector<std::string_view> pieces(const StringTable& t, int count) {
  std::vector<std::string_view> v;
  for (int i = 1; i <= count; ++i) v.push_back(t.get(i));
  return v;
}

// The wanted list also fixes the number returned, because exactly that many pieces are read back.
struct Case {
  std::string_view text;
  int max_pieces, max_length;
  std::vector<std::string_view> want;
};

TEST(Split, FixedTrimsEveryPieceButAWholeText) {
  support_test::SupportEnv env;
  // Pieces beyond the maximum are dropped and not joined to the last one: "a/b/c" with 2 gives "a"
  // and "b". A separator at the end yields one more, empty piece.
  const Case cases[] = {
      {"", 10, 80, {""}},
      {"  whole  ", 10, 80, {"  whole  "}},  // no separator: unchanged
      {" F1 Помощь / F2 Запись "_cp, 10, 80, {"F1 Помощь"_cp, "F2 Запись"_cp}},
      {"a/b/", 10, 80, {"a", "b", ""}},
      {"a/b/c", 2, 80, {"a", "b"}},
      {"Сохранить/Выход"_cp, 10, 7, {"Сохрани"_cp, "Выход"_cp}},
      {"abcdefgh  /x", 10, 9, {"abcdefgh", "x"}},  // cut to 9, then trimmed
      {"//", 10, 80, {"", "", ""}},
  };
  for (const Case& c : cases) {
    // A new table for each case, so that pieces left from the one before cannot pass for results.
    StringTable t = NEW_FIXED_TABLE(10, 20);
    const int n = SPLIT_FIXED(c.text, '/', c.max_pieces, c.max_length, t);
    EXPECT_EQ(pieces(t, n), c.want) << platform::cp866_to_utf8(c.text);
  }
}

TEST(Split, DynKeepsBlanksUnlessSplitTrimIsOn) {
  support_test::SupportEnv env;
  const Case plain[] = {
      {"Да/Нет"_cp, 10, 80, {"Да"_cp, "Нет"_cp}},
      {"a/b/c", 2, 80, {"a", "b"}},
      {" a / b ", 10, 80, {" a ", " b "}},
      {"", 10, 80, {""}},
      {"x/", 10, 80, {"x", ""}},
      {"abc/defg", 10, 2, {"ab", "de"}},
  };
  for (const Case& c : plain) {
    StringTable t = NEW_DSTR_TABLE(10);
    const int n = SPLIT_DYN(c.text, '/', c.max_pieces, c.max_length, t);
    EXPECT_EQ(pieces(t, n), c.want) << platform::cp866_to_utf8(c.text);
  }
  // SPLIT_DYN takes the trim setting from the runtime, while split_dyn below gets it as its last
  // argument.
  env.runtime.split_trim = true;
  StringTable t = NEW_DSTR_TABLE(8);
  // Blanks are removed from what remains before each piece is cut, so a run of separators makes no
  // empty pieces and three names come out of a text with many gaps.
  const int n = SPLIT_DYN("  Иванов   Пётр  Сидорович "_cp, ' ', 8, 80, t);
  EXPECT_EQ(pieces(t, n), (std::vector<std::string_view>{"Иванов"_cp, "Пётр"_cp, "Сидорович"_cp}));
  StringTable u = NEW_DSTR_TABLE(8);
  // The text becomes "a / b", the piece "a " is cut at the slash with its blank, and the rest " b"
  // is trimmed to "b".
  EXPECT_EQ(split_dyn(" a / b ", '/', 8, 80, u, true), 2);
  EXPECT_EQ(pieces(u, 2), (std::vector<std::string_view>{"a ", "b"}));  // the rest is trimmed, not the piece
}

TEST(Split, NeverWritesPastTheTable) {
  support_test::SupportEnv env;
  StringTable t = NEW_DSTR_TABLE(2);
  // The table has room for 2, and that limit wins over the 10 pieces allowed.
  EXPECT_EQ(SPLIT_DYN("a/b/c/d", '/', 10, 80, t), 2);
  EXPECT_EQ(SPLIT_DYN("a/b", '/', 0, 80, t), 0);
  EXPECT_EQ(SPLIT_DYN("a/b", '/', -3, 80, t), 0);
  // A table that was never created has no room, so nothing is stored and 0 comes back.
  StringTable none;
  EXPECT_EQ(SPLIT_FIXED("a/b", '/', 5, 80, none), 0);
  // A negative length counts as 0: the piece is stored, but empty. The table still held "a" from
  // the first call, so the check below shows that it was overwritten.
  EXPECT_EQ(SPLIT_FIXED("abc", '/', 5, -1, t), 1);
  EXPECT_EQ(t[1], "");
}

}  // namespace
