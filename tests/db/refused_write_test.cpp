// A record write the system refuses (a full disk; here the file-size limit of a child process)
// while the file returns refusals: the call says so with the system's code, the .DAT (no part
// of the refused record left at its end, even where the system took some of it), the
// journal and the list stay as they were and the buffer as the caller filled it; once there is
// room the same buffer is written. Without the scope the refusal stays fatal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "db_fixture.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/spawn.h"
#include "tests/harness/child_files.h"
#include "tests/harness/file_size_limit.h"

namespace db::testing {
namespace {

namespace fs = std::filesystem;

// 207-byte records: the 19th lies within the first page of 4,096 bytes, the 20th crosses it.
const std::vector<VarSpec> kVars = {{"KEY", kTypeI, 2, 5}, {"PAD", kTypeS, 204, 203}};
constexpr int kSkipped = 77;  // the child's exit code when the system refuses the limit

void append_key(DBFILE& f, int key) {
  CLEAR_RECORD(f);
  put_int(f, 1, key);
  put_str(f, 2, std::string(200, static_cast<char>('a' + key % 26)));
}

// The child's part: the file of the parent's records, no room for one more.
TEST(DbRefusedChild, Run) {
  const std::string dir = harness::env_text("ZUL_DB_REFUSED_DIR");
  if (dir.empty()) GTEST_SKIP() << "started by DbRefusedWrite only";
  const ChildEngine engine;
  const std::string base = dir + "/K";
  DBFILE f;
  ASSERT_TRUE(
      OPEN_FILE(f, {.def_path = base, .mode = RW, .step = 50, .cash_list = "KEY/", .index_list = "-KEY/"}));
  const int records = f.NUMRECL;
  const auto dat_size = fs::file_size(dir + "/K.DAT");
  const auto room = static_cast<std::uintmax_t>(std::atoi(harness::env_text("ZUL_DB_REFUSED_ROOM").c_str()));
  if (!harness::limit_file_size(dat_size + room)) std::_Exit(kSkipped);
  {
    const RefusedWriteReturned returned(f);
    append_key(f, 500);
    EXPECT_FALSE(APPEND_RECORD(f));
    EXPECT_EQ(f.write_refused, platform::dos::kDiskFull);
    EXPECT_EQ(f.NUMRECL, records);
    EXPECT_EQ(f.HREC, 0u);
    EXPECT_EQ(get_int(f, 1), 500) << "the buffer as the caller filled it";
    EXPECT_EQ(fs::file_size(dir + "/K.DAT"), dat_size);
    EXPECT_EQ(fs::file_size(dir + "/K.JRN"), 0u) << "no entry left to write the refused record later";
    // A rewrite in place needs no room.
    ASSERT_TRUE(GET_RECORD(f, 1));
    put_int(f, 1, 1);
    EXPECT_TRUE(PUTC_RECORD(f));
    EXPECT_EQ(f.write_refused, 0);
    // Room again: the same card goes in.
    ASSERT_TRUE(harness::lift_file_size_limit());
    append_key(f, 500);
    EXPECT_TRUE(APPEND_RECORD(f));
    EXPECT_EQ(f.NUMRECL, records + 1);
  }
  // Without the scope a refused write ends the program.
  ASSERT_TRUE(harness::limit_file_size(fs::file_size(dir + "/K.DAT")));
  append_key(f, 600);
  std::string fatal;
  try {
    APPEND_RECORD(f);
  } catch (const support::ProgramExit& e) {
    fatal = e.message;
  }
  EXPECT_EQ(fatal, "WRITE ERROR IN " + base);
}

class DbRefusedWrite : public DbTest {};

TEST_F(DbRefusedWrite, AWriteWithoutRoomIsReturnedAndNothingChanges) {
  write_file("K.DEF", def_bytes(kVars));
  const std::string self = platform::cp866_to_utf8(platform::own_program_path(nullptr));
  // The next record within a page (written directly), and across a page boundary (through the
  // journal); no room at all, or room for a part of the record (the system writes that part,
  // then refuses the rest).
  for (const auto& [records, room] : {std::pair{18, 0}, {19, 0}, {18, 100}, {19, 100}}) {
    SCOPED_TRACE(std::to_string(records) + " records, room for " + std::to_string(room) + " bytes");
    fs::remove(path("K.DAT"));
    {
      DBFILE f;
      ASSERT_TRUE(open(f, "K", RW, "KEY/", "-KEY/", 0, 50));
      for (int key = 1; key <= records; ++key) {
        append_key(f, key + 1);
        ASSERT_TRUE(APPEND_RECORD(f));
      }
      ASSERT_TRUE(CLOSE_FILE(f));
    }
    platform::ChildProcess child;
    platform::SpawnOptions options;
    options.set_env = {{"ZUL_DB_REFUSED_DIR", dir_.string()}, {"ZUL_DB_REFUSED_ROOM", std::to_string(room)}};
    ASSERT_EQ(child.start({self, "--gtest_filter=DbRefusedChild.Run"}, options), 0);
    const platform::ChildExit end = child.wait();
    ASSERT_TRUE(end.exited);
    if (end.code == kSkipped) GTEST_SKIP() << "no file-size limit on this system";
    EXPECT_EQ(end.code, 0) << "the child's checks failed";

    // What the file holds: the records, the first rewritten, the card appended once with room.
    DBFILE f;
    ASSERT_TRUE(open(f, "K", RW, "KEY/", "-KEY/", 0, 50));
    EXPECT_EQ(f.NUMRECL, records + 1);
    ASSERT_TRUE(GET_RECORD(f, 1));
    EXPECT_EQ(get_int(f, 1), 1);
    ASSERT_TRUE(GET_RECORD(f, f.NUMRECL));
    EXPECT_EQ(get_int(f, 1), 500);
    ASSERT_TRUE(CLOSE_FILE(f));
  }
}

}  // namespace
}  // namespace db::testing
