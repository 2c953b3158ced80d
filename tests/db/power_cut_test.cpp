// Record writes with the commit switch on, the power cut after each of their steps, with each
// way the disk may have kept what was not yet synced: opened again (which finishes what the
// journal holds), the file is as before the write in progress or as after it, and as after
// the last once it had returned. Without the switch a cut can tear a record: the cuts reach
// the fault.
#include <gtest/gtest.h>

#include <functional>

#include "db/physical.h"
#include "db/records.h"
#include "db/registry.h"
#include "db/search.h"
#include "db_fixture.h"
#include "platform/files.h"
#include "platform/power_cut.h"

namespace db::testing {
namespace {

using Lost = platform::PowerCut::Lost;
using Op = std::function<void(DBFILE&)>;

// 207-byte records: with 4,096-byte pages record 20 crosses the first page boundary, record 1
// does not, and record 40 (the next append to 39) crosses the second.
const std::vector<VarSpec> kVars = {{"KEY", kTypeI, 2, 5}, {"PAD", kTypeS, 204, 203}};
constexpr int kRecords = 39;
constexpr std::size_t kRecLen = 207;
constexpr Lost kLosses[] = {Lost::all, Lost::none, Lost::last_page, Lost::first_page};

// The record of key `key` (physical record `key`) written anew under key `new_key`.
Op rewrite(int key, int new_key) {
  return [=](DBFILE& f) {
    put_int(f, 1, key);
    ASSERT_GT(FIND_RECORD(f, 1), 0);
    ASSERT_EQ(f.HREC, static_cast<std::uint32_t>(key));
    put_int(f, 1, new_key);
    put_str(f, 2, std::string(203, 'N'));
    ASSERT_TRUE(PUTC_RECORD(f));
  };
}

Op erase(int key) {
  return [=](DBFILE& f) {
    put_int(f, 1, key);
    ASSERT_TRUE(DELETE_RECORD(f, LOCATE_RECORD(f, 1)));
  };
}

Op append(int key) {
  return [=](DBFILE& f) {
    CLEAR_RECORD(f);
    put_int(f, 1, key);
    put_str(f, 2, std::string(203, 'N'));
    ASSERT_TRUE(APPEND_RECORD(f));
  };
}

struct Files {
  Bytes dat, jrn;
};

class PowerCutWrites : public DbTest {
 public:
  PowerCutWrites() {
    write_file("K.DEF", def_bytes(kVars));
    DBFILE f;
    EXPECT_TRUE(open(f, "K", RWN, "", "-KEY/"));
    for (int key = 1; key <= kRecords; ++key) {
      CLEAR_RECORD(f);
      put_int(f, 1, key);
      put_str(f, 2, std::string(150 + key, static_cast<char>('a' + key % 26)));
      EXPECT_TRUE(APPEND_RECORD(f));
    }
    EXPECT_TRUE(CLOSE_FILE(f));
    old_ = {read_file("K.DAT"), {}};
  }

  // The files as the disk holds them after the opening of `from` and `ops` were run with the
  // power off after `steps` steps and a cut that lost what `lost` says; `made` gets the steps
  // made after each of the opening and the operations.
  Files cut(const Files& from, const std::vector<Op>& ops, bool commit, std::size_t steps, Lost lost,
            std::vector<std::size_t>& made) {
    write_file("K.DAT", from.dat);
    write_file("K.JRN", from.jrn);
    platform::PowerCut power;
    platform::PowerCutScope scope(power);
    power.power_off_after(steps);
    made.clear();
    DBFILE f;
    EXPECT_TRUE(open(f, "K", RW, "", "-KEY/"));  // finishes an entry a stopped writer left
    set_commit_switch(f, commit);
    made.push_back(power.steps());
    // A station without power runs no further operation. (Were it to, the file would no
    // longer hold what it wrote, and its next write would be refused as made over a record
    // changed elsewhere.)
    for (const Op& op : ops) {
      if (power.is_off()) break;
      op(f);
      made.push_back(power.steps());
    }
    power.cut(lost);
    EXPECT_TRUE(CLOSE_FILE(f));  // the power is off: it changes no file
    return {read_file("K.DAT"), read_file("K.JRN")};
  }

  // The .DAT that an opening of the files leaves.
  Bytes reopened(const Files& files) {
    write_file("K.DAT", files.dat);
    write_file("K.JRN", files.jrn);
    DBFILE f;
    EXPECT_TRUE(open(f, "K", RW, "", "-KEY/"));
    EXPECT_TRUE(CLOSE_FILE(f));
    return read_file("K.DAT");
  }

  // Runs `ops` on `from` with the power cut at every step and every loss: opened again, the
  // .DAT must be as after the operations that had returned or as after the one in progress
  // (checked with the commit switch on; `every_cut_whole` says whether it always was).
  void expect_whole(const char* what, const Files& from, const std::vector<Op>& ops, bool commit,
                    bool& every_cut_whole) {
    std::vector<std::size_t> made;
    std::vector<Bytes> after;  // after[i]: the .DAT once i operations have returned
    after.push_back(reopened(from));
    for (std::size_t i = 1; i <= ops.size(); ++i) {
      const std::vector<Op> first(ops.begin(), ops.begin() + static_cast<std::ptrdiff_t>(i));
      after.push_back(reopened(cut(from, first, commit, SIZE_MAX, Lost::none, made)));
    }
    const std::vector<std::size_t> ends = made;  // the step that ends the opening and each operation
    const std::size_t all_steps = ends.back();
    every_cut_whole = true;
    for (std::size_t steps = 0; steps <= all_steps; ++steps) {
      for (Lost lost : kLosses) {
        const Bytes dat = reopened(cut(from, ops, commit, steps, lost, made));
        std::size_t returned = 0;  // of the operations, not counting the opening
        while (returned < ops.size() && ends[returned + 1] <= steps) ++returned;
        const bool whole = dat == after[returned] || (returned < ops.size() && dat == after[returned + 1]);
        every_cut_whole = every_cut_whole && whole;
        if (commit) {
          EXPECT_TRUE(whole) << what << ": power off after step " << steps << " of " << all_steps << ", loss "
                             << static_cast<int>(lost) << ", " << returned << " operations returned";
        }
      }
    }
  }

  Files old_;
};

TEST_F(PowerCutWrites, CommittedWritesAreWholeAtEveryCut) {
  ASSERT_EQ(platform::page_size(), 4096u) << "the records are laid out for 4,096-byte pages";
  // What a writer killed in the middle of rewriting record 20 leaves: its journal entry whole,
  // the record half new (up to the page boundary), half old.
  Files killed;
  {
    std::vector<std::size_t> made;
    const Files journalled = cut(old_, {rewrite(20, 100)}, true, 2, Lost::none, made);
    const Bytes written = reopened(journalled);
    killed = {old_.dat, journalled.jrn};
    ASSERT_FALSE(killed.jrn.empty());
    const std::size_t from = 19 * kRecLen;
    std::copy(written.begin() + from, written.begin() + 4096, killed.dat.begin() + from);
  }
  const struct {
    const char* what;
    Files from;
    std::vector<Op> ops;
  } cases[] = {
      {"a record across pages, moved in its index", old_, {rewrite(20, 100)}},
      {"a record within a page", old_, {rewrite(1, 0)}},
      {"an append across pages", old_, {append(50)}},
      // The second write skips the journal: the entry of the first must not come back.
      {"a record across pages, then its deletion", old_, {rewrite(20, 100), erase(100)}},
      {"a killed writer's entry finished at the opening, then a deletion", killed, {erase(100)}},
  };
  for (const auto& c : cases) {
    bool whole = false;
    expect_whole(c.what, c.from, c.ops, true, whole);
  }
}

TEST_F(PowerCutWrites, WithoutTheCommitSwitchACutCanTearARecord) {
  bool whole = true;
  expect_whole("a record across pages", old_, {rewrite(20, 100)}, false, whole);
  EXPECT_FALSE(whole);
}

}  // namespace
}  // namespace db::testing
