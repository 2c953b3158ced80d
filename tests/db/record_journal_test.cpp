// The record journal: what a killed writer leaves is either dropped (cut short), written
// again (whole, and a write under way on this very file), or set aside (whole, but made for
// another file or pointing outside this one); a finished write leaves the journal empty.
#include "db/record_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "db/lock_wait.h"
#include "journal_entry.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "support/fatal.h"
#include "tests/harness/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Records of 333 bytes: the last record place that starts in the first page crosses into
// the second whatever the page size (333 divides none).
constexpr std::uint16_t kRecLen = 333;

class Warnings final : public support::ErrorReporter {
 public:
  void fatal(std::string_view message) override { throw support::ProgramExit{std::string(message)}; }
  void warning(std::string_view message) override { seen.emplace_back(message); }
  std::vector<std::string> seen;
};

class RecordJournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dat_name_ = (dir_ / "K.DAT").string();
    write(dat_name_, Bytes(3 * page(), 'o'));
    ASSERT_EQ(dat_.open(dat_name_, platform::Access::read_write), 0);
    ASSERT_EQ(journal_.open(dat_name_, kRecLen), 0);
  }
  void TearDown() override {
    journal_.close();
    dat_.close();
  }

  static std::size_t page() { return platform::page_size(); }
  // The record place that crosses the first page boundary.
  static std::uint32_t across() { return static_cast<std::uint32_t>(page() / kRecLen * kRecLen); }
  static void write(const fs::path& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  static Bytes read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  static Bytes slice(const Bytes& b, std::size_t at, std::size_t n) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  // A journal entry as a writer puts it down, for n bytes of `c` at offset over what the .DAT
  // holds there now.
  Bytes entry(std::uint32_t offset, std::uint32_t n, std::uint8_t c) const {
    const Bytes dat = read(dat_name_);
    const std::size_t held = offset < dat.size() ? std::min<std::size_t>(n, dat.size() - offset) : 0;
    return db::testing::journal_entry(offset, Bytes(n, c), slice(dat, offset, held), "K.DAT", kRecLen);
  }
  fs::path journal_path() const { return dir_ / "K.JRN"; }
  fs::path aside_path() const { return dir_ / "K.JRX"; }

  harness::ScratchDir scratch_{"zul-journal-"};
  const fs::path& dir_ = scratch_.path();
  std::string dat_name_;
  platform::File dat_;
  db::RecordJournal journal_;
  Warnings warnings_;
  support::ErrorReporterScope reporting_{warnings_};
};

// What a writer killed (or a machine cut off) in the middle of a write across pages may leave
// of the place: nothing written yet, its head page, its tail page (a power cut keeps pages in
// any order), all of it. Each time the record is finished as written. The first builds' entry
// names no file: it is written again only where its head is already there.
TEST_F(RecordJournalTest, WholeEntryOfAKilledWriterIsWrittenAgain) {
  const std::uint32_t at = across();
  const std::size_t head = page() - at;
  const struct {
    const char* left;
    bool first_layout;
    std::size_t new_from, new_to;  // of the record place, written before the stop
  } cases[] = {
      {"nothing", false, 0, 0},          {"the head page", false, 0, head},
      {"the tail page", false, head, kRecLen}, {"all", false, 0, kRecLen},
      {"the head page", true, 0, head},  {"all", true, 0, kRecLen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.left) + (c.first_layout ? ", first layout" : ""));
    write(dat_name_, Bytes(3 * page(), 'o'));
    write(journal_path(),
          c.first_layout ? db::testing::first_layout_entry(at, Bytes(kRecLen, 'n')) : entry(at, kRecLen, 'n'));
    Bytes left = read(dat_name_);
    std::fill(left.begin() + at + c.new_from, left.begin() + at + c.new_to, 'n');
    write(dat_name_, left);
    ASSERT_EQ(journal_.recover(dat_), 0);
    Bytes want(3 * page(), 'o');
    std::fill(want.begin() + at, want.begin() + at + kRecLen, 'n');
    EXPECT_EQ(read(dat_name_), want);
    EXPECT_EQ(fs::file_size(journal_path()), 0u);
  }
  EXPECT_TRUE(warnings_.seen.empty());
  EXPECT_FALSE(fs::exists(aside_path()));
}

// A record appended across pages, cut short: the file ends inside its place (or, after a
// power cut that kept only its tail page, the head's bytes past the old end read 0).
TEST_F(RecordJournalTest, AnAppendCutShortIsFinished) {
  const std::uint32_t at = across();
  const std::size_t head = page() - at;
  for (const bool tail_only : {false, true}) {
    SCOPED_TRACE(tail_only ? "the tail page kept" : "the head page written");
    write(dat_name_, Bytes(at, 'o'));
    write(journal_path(), entry(at, kRecLen, 'n'));
    Bytes left(at, 'o');
    if (tail_only) {
      left.resize(at + head, 0);
      left.resize(at + kRecLen, 'n');
    } else {
      left.resize(at + head, 'n');
    }
    write(dat_name_, left);
    ASSERT_EQ(journal_.recover(dat_), 0);
    Bytes want(at, 'o');
    want.resize(at + kRecLen, 'n');
    EXPECT_EQ(read(dat_name_), want);
  }
  EXPECT_TRUE(warnings_.seen.empty());
}

// An entry that is whole but not a write under way on this file: the file stays as it is,
// the journal is emptied, and the entry goes to the set-aside file with a warning.
TEST_F(RecordJournalTest, EntryThatDoesNotBelongIsSetAsideAndTheFileLeftAsItIs) {
  const std::uint32_t at = across();
  const Bytes before(kRecLen, 'o'), other(kRecLen, 'x'), written(kRecLen, 'n');
  const std::string foreign = "Запись журнала K.JRN сделана не для этого файла и не внесена в K.DAT; она "
                              "отложена в K.JRX";
  const std::string far = "Запись журнала K.JRN указывает за конец файла и не внесена в K.DAT; она "
                          "отложена в K.JRX";
  using db::testing::first_layout_entry;
  using db::testing::journal_entry;
  const struct {
    const char* what;
    Bytes entry;
    const std::string& warning;
  } cases[] = {
      {"another file's", journal_entry(at, written, before, "KAT.DAT", kRecLen), foreign},
      {"of another record length", journal_entry(at, written, before, "K.DAT", 207), foreign},
      {"over bytes the file does not hold", journal_entry(at, written, other, "K.DAT", kRecLen), foreign},
      {"across two records' places",
       journal_entry(at + kRecLen - 5, Bytes(10, 'n'), Bytes(10, 'o'), "K.DAT", kRecLen), foreign},
      {"2 GB out", journal_entry(0x80000000u, written, {}, "K.DAT", kRecLen), far},
      {"first layout, the file without its head", first_layout_entry(at, written), foreign},
      {"first layout, 2 GB out", first_layout_entry(0x80000000u, written), far},
  };
  Bytes aside;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    warnings_.seen.clear();
    write(journal_path(), c.entry);
    ASSERT_EQ(journal_.recover(dat_), 0);
    EXPECT_EQ(read(dat_name_), Bytes(3 * page(), 'o'));
    EXPECT_EQ(fs::file_size(journal_path()), 0u);
    aside.insert(aside.end(), c.entry.begin(), c.entry.end());
    EXPECT_EQ(read(aside_path()), aside) << "each entry set aside after those before it";
    ASSERT_EQ(warnings_.seen.size(), 1u);
    EXPECT_EQ(platform::cp866_to_utf8(warnings_.seen[0]), c.warning);
  }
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
