// Opening a .DAT finishes a record write a killed process left in its journal, unless the
// file is made anew, whose journal entry belonged to the file it replaced.
#include <gtest/gtest.h>

#include "db_fixture.h"

namespace db::testing {
namespace {

const std::vector<VarSpec> kVars = {{"KEY", kTypeI, 2, 5}, {"PAD", kTypeS, 10, 9}};
constexpr std::uint32_t kRecLen = 13;  // the mark byte and the variables

// A whole journal entry for record 1: live (mark 0), KEY 7.
Bytes leftover_entry() {
  Bytes record(kRecLen, 0);
  record[1] = 7;
  Bytes e = {'Z', 'J', 'R', '1', 0, 0, 0, 0, static_cast<std::uint8_t>(kRecLen), 0, 0, 0};
  e.insert(e.end(), record.begin(), record.end());
  std::uint32_t h = 2166136261u;
  for (std::uint8_t b : e) h = (h ^ b) * 16777619u;
  for (int i = 0; i < 4; ++i) e.push_back(static_cast<std::uint8_t>(h >> (8 * i)));
  return e;
}

class JournalOpen : public DbTest {
 protected:
  void SetUp() override {
    write_file("K.DEF", def_bytes(kVars));
    write_file("K.DAT", {});
    write_file("K.JRN", leftover_entry());
  }
};

TEST_F(JournalOpen, ExistingFileGetsTheKilledWriteFinished) {
  DBFILE f;
  ASSERT_TRUE(open(f, "K", RW, "*", "-KEY/"));
  EXPECT_EQ(f.NUMRECL, 1);
  ASSERT_TRUE(GET_RECORD(f, 1));
  EXPECT_EQ(get_int(f, 1), 7);
  EXPECT_TRUE(read_file("K.JRN").empty());
  ASSERT_TRUE(CLOSE_FILE(f));
}

TEST_F(JournalOpen, FileMadeAnewDropsTheOldEntry) {
  DBFILE f;
  ASSERT_TRUE(open(f, "K", RWN, "*", "-KEY/"));
  EXPECT_EQ(f.NUMRECL, 0);
  EXPECT_TRUE(read_file("K.DAT").empty());
  EXPECT_TRUE(read_file("K.JRN").empty());
  ASSERT_TRUE(CLOSE_FILE(f));
}

}  // namespace
}  // namespace db::testing
