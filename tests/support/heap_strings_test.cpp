/*
 * Checks single heap strings and 1-based string tables, together with the bytes they take from the
 * installed memory area. Because used() reflects each allocation, a return to 0 shows that
 * everything was given back. Running out of memory and using an index outside the table are both
 * fatal errors.
 */
#include "support/heap_strings.h"

#include <gtest/gtest.h>

#include "platform/cp866.h"
#include "support_env.h"

namespace {

using namespace support;

TEST(HeapStrings, HoldExactlyTheStringInTheirOwnArea) {
  support_test::SupportEnv env;
  DynStr s;
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(s.view(), "");
  SET_DSTR(s, "Да"_cp);
  EXPECT_EQ(s.view(), "Да"_cp);
  // Two CP866 letters and one length byte make 3. After the next call the count is 4, not 7,
  // because the old string is released.
  EXPECT_EQ(env.memory.used(), 3u);
  SET_DSTR(s, "abc");  // the old string is given back
  EXPECT_EQ(env.memory.used(), 4u);
  SET_DSTR(s, std::string(300, 'x'));
  EXPECT_EQ(s.view().size(), 255u);
  SET_DSTR(s, "");
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(env.memory.used(), 0u);
  SET_DSTR(s, "abcdef");
  // The new value points into the string being replaced, so its characters must be saved before
  // the old memory is released.
  SET_DSTR(s, s.view().substr(2));  // replaced by a part of itself
  EXPECT_EQ(s.view(), "cdef");
  FREE_DSTR(s);
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(env.memory.used(), 0u);
}

TEST(HeapStrings, ShortageNamesTheArea) {
  support::MemoryBudget tiny(3);
  support::MemoryScope scope(tiny);
  DynStr s;
  // The string needs 7 bytes and the area has 3.
  EXPECT_EQ(support_test::fatal_message([&] { SET_DSTR(s, "abcdef"); }), "Мало памяти для дин. строки"_cp);
}

TEST(StringTables, FixedAndHeapTablesKeepTheirKindAndEntries) {
  support_test::SupportEnv env;
  StringTable f = NEW_FIXED_TABLE(3, 5);
  EXPECT_TRUE(f.is_fixed());
  EXPECT_EQ(f.count(), 3);
  EXPECT_EQ(f.capacity(), 5);
  // The header takes 16 bytes and the three strings, each 5 characters and a length byte, take 18:
  // 34 in all, charged before any entry is set.
  EXPECT_EQ(env.memory.used(), 4u * 4 + 3 * 6);  // header of n + 1 references, n strings
  f.set(2, "abcdefgh");
  EXPECT_EQ(f[2], "abcde");  // cut to the capacity
  f.set(2, f.get(2).substr(1));
  EXPECT_EQ(f[2], "bcde");
  EXPECT_EQ(f[1], "");

  StringTable d = NEW_DSTR_TABLE(2);
  EXPECT_FALSE(d.is_fixed());
  // Heap entries have no common length limit, which is reported as capacity 0.
  EXPECT_EQ(d.capacity(), 0);
  d.set(1, "long text");
  EXPECT_EQ(d[1], "long text");
  EXPECT_EQ(d[2], "");

  // This empties the entries but keeps the table and its count; FREE_TABLE gives up the table
  // itself.
  FREE_TABLE_STRINGS(d);
  EXPECT_EQ(d.count(), 2);
  EXPECT_EQ(d[1], "");
  FREE_TABLE(d);
  FREE_TABLE(f);
  EXPECT_FALSE(f.allocated());
  EXPECT_EQ(f.count(), 0);
  EXPECT_EQ(env.memory.used(), 0u);
}

TEST(StringTables, IndexOutsideTheEntriesIsFatal) {
  support_test::SupportEnv env;
  StringTable t = NEW_DSTR_TABLE(2);
  // Entries run from 1 to count(), so 0 and 3 both lie outside a table of two.
  EXPECT_NE(support_test::fatal_message([&] { (void)t.get(0); }), "");
  EXPECT_NE(support_test::fatal_message([&] { t.set(3, "x"); }), "");
}

TEST(StringTables, TooManyEntriesIsAShortageOfTheTable) {
  support_test::SupportEnv env;
  // The header alone would take 20001 * 4 = 80004 bytes, so the table is refused before any string
  // is stored.
  EXPECT_EQ(support_test::fatal_message([] { NEW_DSTR_TABLE(20000); }), "Мало памяти для TBP"_cp);
  EXPECT_EQ(NEW_DSTR_TABLE(16379).count(), 16379);  // (n + 1) * 4 = 65520 bytes
}

TEST(StringTables, SortInPlainCodePageOrder) {
  support_test::SupportEnv env;
  const std::string_view items[] = {"ёж"_cp, "Яков"_cp, "абв"_cp, "Ёлка"_cp, "Абв"_cp,
                                    "ab"_cp, "a"_cp,    "Б"_cp,   "z"_cp};
  StringTable t = NEW_DSTR_TABLE(10);
  for (int i = 0; i < 9; ++i) t.set(i + 1, items[i]);
  t.set(10, "!");
  SORT_TABLE(t, 1, 9);  // entry 10 stays out of the range
  std::vector<std::string_view> got;
  for (int i = 1; i <= 10; ++i) got.push_back(t.get(i));
  // Bytes are compared as they are: Latin before Cyrillic, capitals before small letters. Both
  // forms of Ё come after я because CP866 places them behind the rest of the alphabet.
  const std::vector<std::string_view> want = {"a",       "ab",     "z",       "Абв"_cp, "Б"_cp,
                                              "Яков"_cp, "абв"_cp, "Ёлка"_cp, "ёж"_cp,  "!"};
  EXPECT_EQ(got, want);
  // The range 0 to 99 shrinks to 1 to 10, so entry 10 now takes part, and "!" sorts before the
  // letters.
  SORT_TABLE(t, 0, 99);  // limited to the entries
  EXPECT_EQ(t[1], "!");
}

}  // namespace
