// The record journal: what a killed writer leaves is either dropped (cut short) or written
// again (whole), and a finished write leaves the journal empty.
#include "db/record_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "db/lock_wait.h"
#include "journal_entry.h"
#include "platform/platform.h"
#include "tests/harness/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Each test starts from a data file of three pages filled with 'o', so a byte changed by a write
// or a recovery stands out from the fill. Offsets meant to meet or cross a page boundary are
// computed from page(), so they do so whatever the page size of the machine.
class RecordJournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dat_name_ = (dir_ / "K.DAT").string();
    write(dat_name_, Bytes(3 * page(), 'o'));
    ASSERT_EQ(dat_.open(dat_name_, platform::Access::read_write), 0);
    // The journal gets the name of the data file and works on K.JRN beside it. The tests overwrite
    // and measure that file by path while the journal has it open.
    ASSERT_EQ(journal_.open(dat_name_), 0);
  }
  void TearDown() override {
    journal_.close();
    dat_.close();
  }

  static std::size_t page() { return platform::page_size(); }
  static void write(const fs::path& p, const Bytes& b) {
    // Opening the stream truncates, so the new bytes replace the whole file, and the temporary
    // stream closes at the end of the statement, before the journal or data file is next used.
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  static Bytes read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // A journal entry as a writer puts it down, for n bytes of `c` at offset.
  static Bytes entry(std::uint32_t offset, std::uint32_t n, std::uint8_t c) {
    return db::testing::journal_entry(offset, Bytes(n, c));
  }
  fs::path journal_path() const { return dir_ / "K.JRN"; }

  // Declared first and so destroyed last: dir_ refers into it, and the file handles must be gone
  // before the directory is.
  harness::ScratchDir scratch_{"zul-journal-"};
  const fs::path& dir_ = scratch_.path();
  std::string dat_name_;
  platform::File dat_;
  db::RecordJournal journal_;
};

TEST_F(RecordJournalTest, WholeEntryOfAKilledWriterIsWrittenAgain) {
  // 100 bytes of the record lie before the first page boundary and 107 after it; with 4,096-byte
  // pages it covers bytes 3996 to 4202.
  const std::uint32_t at = static_cast<std::uint32_t>(page() - 100);
  write(journal_path(), entry(at, 207, 'n'));
  ASSERT_EQ(journal_.recover(dat_), 0);
  const Bytes dat = read(dat_name_);
  // The neighbours on both sides are checked too, so a recovery writing one byte too many at
  // either end fails.
  EXPECT_EQ(dat[at - 1], 'o');
  EXPECT_EQ(dat[at], 'n');
  EXPECT_EQ(dat[at + 206], 'n');
  EXPECT_EQ(dat[at + 207], 'o');
  EXPECT_EQ(fs::file_size(journal_path()), 0u);
}

TEST_F(RecordJournalTest, EntryCutShortIsDroppedAndTheRecordStaysAsItWas) {
  Bytes e = entry(10, 207, 'n');
  // One byte short of whole, then two much shorter pieces. None counts as an error: recover
  // returns 0 and empties the journal.
  for (std::size_t keep : {e.size() - 1, std::size_t{12}, std::size_t{3}}) {
    write(journal_path(), Bytes(e.begin(), e.begin() + static_cast<std::ptrdiff_t>(keep)));
    ASSERT_EQ(journal_.recover(dat_), 0);
    EXPECT_EQ(read(dat_name_), Bytes(3 * page(), 'o')) << keep;
    EXPECT_EQ(fs::file_size(journal_path()), 0u);
  }
}

TEST_F(RecordJournalTest, WritesAcrossAndWithinPagesLeaveTheJournalEmpty) {
  const Bytes record(207, 'w');
  const db::LockWaitRecord before = db::lock_wait_record();
  // Offset 0 stays within a page, page() - 50 puts 50 bytes before the boundary and 157 after it,
  // and 2 * page() - 207 ends exactly on a boundary without crossing it.
  for (bool durable : {false, true})
    for (std::uint64_t at : {std::uint64_t{0}, std::uint64_t{page() - 50}, std::uint64_t{2 * page() - 207}}) {
      ASSERT_EQ(journal_.write(dat_, at, record.data(), record.size(), durable), 0);
      const Bytes dat = read(dat_name_);
      EXPECT_EQ(Bytes(dat.begin() + static_cast<std::ptrdiff_t>(at),
                      dat.begin() + static_cast<std::ptrdiff_t>(at + 207)),
                record);
      EXPECT_EQ(fs::file_size(journal_path()), 0u);
    }
  EXPECT_EQ(db::lock_wait_record().waits, before.waits);  // a lock taken at once is no wait
}

TEST_F(RecordJournalTest, AJournalHeldTooLongIsWaitedForOnThePlatformsClock) {
  platform::Platform machine;
  auto clock = std::make_unique<platform::ManualClock>();
  // Taken before the move: ownership of the clock passes to the platform, but the object stays
  // where it is, so the reference remains valid.
  platform::ManualClock& hand = *clock;
  machine.clock = std::move(clock);
  platform::PlatformScope scope(machine);
  platform::File holder;  // a hung station's handle, holding the journal's lock
  ASSERT_EQ(holder.open(journal_path().string(), platform::Access::read_write), 0);
  // The lock is held until the test ends, so the write below can get past it only by giving up.
  ASSERT_EQ(holder.lock(0, 1), 0);
  const Bytes record(207, 'w');
  const db::LockWaitRecord before = db::lock_wait_record();
  ASSERT_EQ(journal_.write(dat_, page() - 50, record.data(), record.size(), false), 0);
  // The wait went by on the hand-moved clock, and the write went on without the journal.
  EXPECT_GE(hand.monotonic_ms(), 1000);
  // Byte page() is index 50 of the record, the first one beyond the boundary.
  EXPECT_EQ(read(dat_name_)[page()], 'w');
  // ... and the process's record of waits tells it.
  const db::LockWaitRecord after = db::lock_wait_record();
  EXPECT_EQ(after.waits, before.waits + 1);
  EXPECT_EQ(after.ran_out, before.ran_out + 1);
  EXPECT_GE(after.longest_ms, 1000);
}

TEST_F(RecordJournalTest, WriterFirstFinishesWhatAKilledWriterLeft) {
  // The old entry and the new record touch different bytes, so finding both shows that the entry
  // was finished and not merely overwritten by the next write.
  write(journal_path(), entry(0, 4, 'k'));
  const Bytes record(4, 'w');
  ASSERT_EQ(journal_.write(dat_, 100, record.data(), record.size(), false), 0);
  const Bytes dat = read(dat_name_);
  EXPECT_EQ(dat[0], 'k');
  EXPECT_EQ(dat[100], 'w');
}

TEST_F(RecordJournalTest, DiscardDropsAnEntryOfTheFileThatWasReplaced) {
  write(journal_path(), entry(0, 4, 'k'));
  // Without the discard, the recovery that follows would write 'k' over the first four bytes of a
  // file the entry was not made for.
  ASSERT_EQ(journal_.discard(), 0);
  ASSERT_EQ(journal_.recover(dat_), 0);
  EXPECT_EQ(read(dat_name_), Bytes(3 * page(), 'o'));
  EXPECT_EQ(fs::file_size(journal_path()), 0u);
}

// Only a dot in the last path component starts an extension: the one in the directory x.y is left
// alone, and a name without an extension gets .JRN added.
TEST(RecordJournalName, ReplacesTheExtension) {
  EXPECT_EQ(db::RecordJournal::name_for("/d/x.y/PERS.DAT"), "/d/x.y/PERS.JRN");
  EXPECT_EQ(db::RecordJournal::name_for("C:\\D\\OC.DAT"), "C:\\D\\OC.JRN");
  EXPECT_EQ(db::RecordJournal::name_for("/d/x.y/NOEXT"), "/d/x.y/NOEXT.JRN");
}

}  // namespace
