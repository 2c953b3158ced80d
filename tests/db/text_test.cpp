#include <gtest/gtest.h>

#include "db/current_record.h"
#include "db/errors.h"
#include "db/text.h"
#include "db_fixture.h"
#include "platform/cp866.h"

namespace db::testing {
namespace {

// KEY I, TX T + TN B (the text's first block and block count); blocks of 16 bytes.
const std::vector<VarSpec> kVars = {{"KEY", kTypeI, 2, 4}, {"TX", kTypeT, 2, 0}, {"TN", kTypeB, 1, 3}};

class Texts : public DbTest {
 protected:
  Texts() { write_file("X.DEF", def_bytes(kVars, 16)); }
  bool open_x() {
    if (!open(f, "X", RW, "", "KEY/")) return false;
    set_text_switch(f, true);
    return true;
  }
  void append(int key, std::vector<std::string> lines) {
    CLEAR_RECORD(f);
    put_int(f, 1, key);
    f.TXD->holder.lines = std::move(lines);
    ASSERT_TRUE(APPEND_RECORD(f));
  }
  DBFILE f;
};

TEST_F(Texts, RunsOfBlocksFirstFitAndPadding) {
  ASSERT_TRUE(open_x());
  EXPECT_TRUE(exists("X.TXD"));
  // 2 + (13 + 1) = 16 bytes: exactly one block, no padding
  append(1, {"thirteen char"});
  EXPECT_EQ(get_int(f, 2), 0);
  EXPECT_EQ(get_int(f, 3), 1);
  EXPECT_EQ(size_of("X.TXD"), 16u);
  // 2 + 4 + 15 = 21 bytes: two blocks, padded to the end of the file
  append(2, {"abc  ", "", "fourteen chars"});
  EXPECT_EQ(get_int(f, 2), 1);
  EXPECT_EQ(get_int(f, 3), 2);
  EXPECT_EQ(size_of("X.TXD"), 48u);
  const Bytes txd = read_file("X.TXD");
  EXPECT_EQ(Bytes(txd.begin() + 16, txd.begin() + 22),
            (Bytes{3, 0, 3, 'a', 'b', 'c'}));  // trailing blanks dropped
  // Freeing the first run lets a one-block text take it (first fit, nothing written after it).
  ASSERT_TRUE(GET_RECORD(f, 1));
  ASSERT_TRUE(DELETE_TEXT(f));
  EXPECT_EQ(get_int(f, 3), 0);
  ASSERT_TRUE(PUTC_RECORD(f));
  append(3, {"x"});
  EXPECT_EQ(get_int(f, 2), 0);
  EXPECT_EQ(size_of("X.TXD"), 48u);
  // Read back after a reopen: the map of used blocks is rebuilt from the records.
  CLOSE_FILE(f);
  ASSERT_TRUE(open_x());
  ASSERT_TRUE(GET_RECORD(f, 2));
  EXPECT_EQ(f.TXD->holder.lines, (std::vector<std::string>{"abc", "", "fourteen chars"}));
  ASSERT_TRUE(GET_RECORD(f, 1));
  EXPECT_TRUE(f.TXD->holder.lines.empty());
}

TEST_F(Texts, EmptyLinesAtTheEndsTakeNoBlocks) {
  ASSERT_TRUE(open_x());
  append(1, {"", "  ", ""});
  EXPECT_EQ(get_int(f, 3), 0);
  EXPECT_EQ(size_of("X.TXD"), 0u);
}

TEST_F(Texts, CurrentRecordScopeGivesBackTheText) {
  ASSERT_TRUE(open_x());
  append(1, {"first"});
  append(2, {"second"});
  ASSERT_TRUE(GET_RECORD(f, 1));
  {
    CurrentRecordScope keep(f);
    ASSERT_TRUE(GET_RECORD(f, 2));
    EXPECT_EQ(f.TXD->holder.lines, (std::vector<std::string>{"second"}));
  }
  EXPECT_EQ(f.TXD->holder.lines, (std::vector<std::string>{"first"}));
}

TEST_F(Texts, StructureErrors) {
  ASSERT_TRUE(open_x());
  append(1, {"one"});
  CLOSE_FILE(f);
  // The run points past the end of the .TXD: refused at open by the scan.
  write_file("X.TXD", {});
  DBFILE g;
  EXPECT_EQ(fatal_of([&] { open(g, "X", RW, "", "KEY/"); }), "НЕСООТВ DAT-TXD #1 0+1>0"_cp);
  // The same found by GET_TEXT on a record changed after the open.
  write_file("X.TXD", Bytes(16, 0));
  ASSERT_TRUE(open_x());
  put_int(f, 2, 5);
  put_int(f, 3, 1);
  EXPECT_EQ(fatal_of([&] { GET_TEXT(f); }), "ОШИБКА 1 СТРУКТУРЫ TXD"_cp);
  put_int(f, 2, 0);
  f.TXD->tmap.data()[0] = 0;
  EXPECT_EQ(fatal_of([&] { GET_TEXT(f); }), "ОШИБКА 2 СТРУКТУРЫ TXD"_cp);
  f.TXD->tmap.data()[0] = 1;
  EXPECT_EQ(fatal_of([&] { GET_TEXT(f); }), "ОШИБКА 3 СТРУКТУРЫ TXD"_cp);  // 0 lines in a 1-block run
  write_file("Y.DEF", def_bytes({{"TX", kTypeT, 2, 0}, {"K", kTypeI, 2, 2}}, 16));
  DBFILE y;
  EXPECT_EQ(fatal_of([&] { open(y, "Y", RW, "", "K/"); }), "ПЕРЕМЕННАЯ, СЛЕД. ЗА TX Д.Б. BYTE"_cp);
}

}  // namespace
}  // namespace db::testing
