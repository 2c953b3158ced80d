// Opening a .DAT finishes a record write a killed process left in its journal, unless the
// file is made anew, whose journal entry belonged to the file it replaced; an entry that is
// not a write under way on this file (taken from another file, pointing far past its end) is
// set aside and the file opens as it is.
#include <gtest/gtest.h>

#include "db_fixture.h"
#include "journal_entry.h"
#include "platform/cp866.h"

namespace db::testing {
namespace {

const std::vector<VarSpec> kVars = {{"KEY", kTypeI, 2, 5}, {"PAD", kTypeS, 10, 9}};
constexpr std::uint32_t kRecLen = 13;  // the mark byte and the variables

Bytes record_of(int key) {
  Bytes record(kRecLen, 0);
  record[1] = static_cast<std::uint8_t>(key);
  return record;
}

class Warnings final : public support::ErrorReporter {
 public:
  void fatal(std::string_view message) override { throw support::ProgramExit{std::string(message)}; }
  void warning(std::string_view message) override { seen.push_back(platform::cp866_to_utf8(message)); }
  std::vector<std::string> seen;
};

class JournalOpen : public DbTest {
 protected:
  void SetUp() override {
    write_file("K.DEF", def_bytes(kVars));
    write_file("K.DAT", {});
    // A whole journal entry for record 1 of the empty file: live (mark 0), KEY 7.
    write_file("K.JRN", journal_entry(0, record_of(7), {}, "K.DAT", kRecLen));
  }
  Warnings warnings_;
  support::ErrorReporterScope reporting_{warnings_};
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

// The journal of another file put beside this one, and an entry pointing 2 GB out (which,
// written, would make the file too big to open ever again): the records stay as they are,
// the file opens, and each entry is set aside with a warning.
TEST_F(JournalOpen, EntryOfAnotherFileOrFarOutIsSetAsideAndTheFileOpensAsItIs) {
  Bytes two = record_of(1);
  const Bytes second = record_of(2);
  two.insert(two.end(), second.begin(), second.end());
  const struct {
    const char* what;
    Bytes entry;
  } cases[] = {
      // Another file's record of 26 bytes over both records of this one.
      {"another file's", first_layout_entry(0, Bytes(2 * kRecLen, 0x55))},
      {"another file's, naming it", journal_entry(0, Bytes(kRecLen, 0x55), Bytes(kRecLen, 0x33), "OTHER.DAT",
                                                    kRecLen)},
      {"2 GB out", first_layout_entry(0x80000000u, record_of(9))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    warnings_.seen.clear();
    write_file("K.DAT", two);
    write_file("K.JRN", c.entry);
    DBFILE f;
    ASSERT_TRUE(open(f, "K", RW, "*", "-KEY/"));
    EXPECT_EQ(read_file("K.DAT"), two);
    EXPECT_EQ(f.NUMRECL, 2);
    ASSERT_TRUE(GET_RECORD(f, 1));
    EXPECT_EQ(get_int(f, 1), 1);
    EXPECT_TRUE(read_file("K.JRN").empty());
    EXPECT_EQ(read_file("K.JRX"), c.entry);
    ASSERT_EQ(warnings_.seen.size(), 1u);
    EXPECT_NE(warnings_.seen[0].find("отложена в K.JRX"), std::string::npos) << warnings_.seen[0];
    ASSERT_TRUE(CLOSE_FILE(f));
    std::filesystem::remove(path("K.JRX"));
  }
}

}  // namespace
}  // namespace db::testing
