// Stations sharing one data directory, as real processes: this program started again in a
// child mode (DbStation.Run) that opens the same .DAT and appends, rewrites, reads or
// deletes. Appends at once keep every record; a read never shows a record half written by
// another station; a station whose list is stale meets a record deleted elsewhere as a
// result it can act on, never a fatal stop, and never writes over another station's record.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "db/errors.h"
#include "db/filter.h"
#include "db/index.h"
#include "db/reread.h"
#include "db/sharing.h"
#include "db_fixture.h"
#include "journal_entry.h"
#include "platform/cp866.h"
#include "platform/process.h"
#include "platform/spawn.h"
#include "support/locking.h"
#include "tests/harness/child_files.h"

namespace db::testing {
namespace {

namespace fs = std::filesystem;

// 1009-byte records: most of them cross a page boundary of the file, and each takes the
// kernel long enough to copy that a read in the middle of a write is seen.
const std::vector<VarSpec> kVars = {
    {"STA", kTypeI, 2, 3},    {"SEQ", kTypeI, 2, 5},    {"GEN", kTypeI, 2, 5},    {"P1", kTypeS, 250, 249},
    {"P2", kTypeS, 250, 249}, {"P3", kTypeS, 250, 249}, {"P4", kTypeS, 250, 249}, {"SUM", kTypeI, 2, 5}};
constexpr int kSta = 1, kSeq = 2, kGen = 3, kSum = 8;
constexpr const char* kCash = "STA/SEQ/";
constexpr const char* kIndex = "-STA/SEQ/";

std::uint16_t sum_of(const std::uint8_t* r, int reclen) {
  std::uint32_t h = 2166136261u;
  for (int i = 1; i < reclen - 2; ++i) h = (h ^ r[i]) * 16777619u;
  return static_cast<std::uint16_t>(h ^ (h >> 16));
}

// The buffer as the record of station `sta`, number `seq`, generation `gen`: its pads follow
// from the three, and SUM seals it.
void make_record(DBFILE& f, int sta, int seq, int gen) {
  put_int(f, kSta, sta);
  put_int(f, kSeq, seq);
  put_int(f, kGen, gen);
  for (int v = 4; v <= 7; ++v) {
    std::string s;
    for (int i = 0; i < 200 + (sta + seq + gen + v) % 49; ++i)
      s.push_back(static_cast<char>('A' + (sta * 5 + seq * 7 + gen * 3 + v + i) % 26));
    put_str(f, v, s);
  }
  put_int(f, kSum, sum_of(f.record(), f.RECLEN));
}

bool sealed(const DBFILE& f) {
  return static_cast<std::uint16_t>(get_int(f, kSum)) == sum_of(f.BUFFER.data(), f.RECLEN);
}

// The child's part, as station `id`. Roles: "append" (`count` new records of station `id`),
// "rewrite" (the records at positions p with p % stations == id % stations, again and
// again until the file "stop" appears), "read" (`count` reads at random positions; the number of torn ones
// goes to the file "torn-<id>"), "delete" (deletes position `count`), "delete-append" (the same, then appends
// two records of station `id`). The first three open the file, say "ready-<id>" and start at "go"; the
// deleting ones go at once.
TEST(DbStation, Run) {
  const fs::path dir = harness::env_text("ZUL_DB_STATION_DIR");
  if (dir.empty()) GTEST_SKIP() << "started by the DbShare tests only";
  const std::string role = harness::env_text("ZUL_DB_STATION_ROLE");
  const int id = std::atoi(harness::env_text("ZUL_DB_STATION_ID").c_str());
  const int count = std::atoi(harness::env_text("ZUL_DB_STATION_COUNT").c_str());
  const int stations = std::atoi(harness::env_text("ZUL_DB_STATION_STATIONS").c_str());
  const ChildEngine engine;
  DBFILE f;
  const std::string base = (dir / "S").string();
  ASSERT_TRUE(
      OPEN_FILE(f, {.def_path = base, .mode = RW, .step = 50, .cash_list = kCash, .index_list = kIndex}));
  if (role == "delete" || role == "delete-append") {
    ASSERT_TRUE(DELETE_RECORD(f, count));
    for (int seq = 1; role == "delete-append" && seq <= 2; ++seq) {
      CLEAR_RECORD(f);
      make_record(f, id, seq, 1);
      ASSERT_TRUE(APPEND_RECORD(f));
    }
    ASSERT_TRUE(CLOSE_FILE(f));
    return;
  }
  std::ofstream(dir / ("ready-" + std::to_string(id))).put('1');
  ASSERT_TRUE(harness::wait_for_file(dir / "go"));
  if (role == "append") {
    for (int seq = 1; seq <= count; ++seq) {
      CLEAR_RECORD(f);
      make_record(f, id, seq, 1);
      ASSERT_TRUE(APPEND_RECORD(f));
    }
  } else if (role == "rewrite") {
    for (int round = 0; !fs::exists(dir / "stop"); ++round)
      for (int p = 1; p <= f.NUMRECL; ++p) {
        if (p % stations != id % stations) continue;
        ASSERT_TRUE(GET_RECORD(f, p));
        make_record(f, static_cast<int>(get_int(f, kSta)), static_cast<int>(get_int(f, kSeq)),
                    round % 30000 + 1);
        ASSERT_TRUE(PUTC_RECORD(f));
      }
  } else if (role == "read") {
    std::mt19937 rng(static_cast<unsigned>(id));
    int torn = 0;
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(GET_RECORD(f, static_cast<int>(rng() % f.NUMRECL) + 1));
      if (!sealed(f)) ++torn;
    }
    std::ofstream(dir / ("torn-" + std::to_string(id))) << torn;
  }
  ASSERT_TRUE(CLOSE_FILE(f));
}

class DbShare : public DbTest {
 protected:
  DbShare() { write_file("S.DEF", def_bytes(kVars)); }

  // Starts station number children_.size() + 1 (its `id`, which roles use as they say).
  void station(const std::string& role, int count, int stations = 1) {
    const int id = static_cast<int>(children_.size()) + 1;
    const std::string self = platform::cp866_to_utf8(platform::own_program_path(nullptr));
    platform::SpawnOptions options;
    options.out = platform::SpawnOptions::Stream::null;
    options.set_env = {{"ZUL_DB_STATION_DIR", dir_.string()},
                       {"ZUL_DB_STATION_ROLE", role},
                       {"ZUL_DB_STATION_ID", std::to_string(id)},
                       {"ZUL_DB_STATION_COUNT", std::to_string(count)},
                       {"ZUL_DB_STATION_STATIONS", std::to_string(stations)}};
    children_.emplace_back();
    ASSERT_EQ(children_.back().start({self, "--gtest_filter=DbStation.Run"}, options), 0);
    roles_.push_back(role);
  }
  // Once every station started so far says it is ready, lets them all go at once.
  void go() {
    for (std::size_t i = 0; i < children_.size(); ++i)
      if (roles_[i].rfind("delete", 0) != 0) {
        ASSERT_TRUE(harness::wait_for_file(dir_ / ("ready-" + std::to_string(i + 1)))) << "station " << i + 1;
      }
    std::ofstream(dir_ / "go").put('1');
  }
  // Waits for station `id` (1-based, in start order): it must end well.
  void finish(int id) {
    const platform::ChildExit e = children_[id - 1].wait();
    EXPECT_TRUE(e.exited && e.code == 0)
        << roles_[id - 1] << " station " << id << ": exit " << e.code << ", signal " << e.signal;
  }
  void finish_all() {
    for (std::size_t i = 0; i < children_.size(); ++i)
      if (children_[i].running()) finish(static_cast<int>(i + 1));
  }
  // `n` records of station 0, written by this process, then closed.
  void populate(int n) {
    DBFILE f;
    ASSERT_TRUE(open(f, "S", RW, kCash, kIndex, 0, 50));
    for (int seq = 1; seq <= n; ++seq) {
      CLEAR_RECORD(f);
      make_record(f, 0, seq, 1);
      ASSERT_TRUE(APPEND_RECORD(f));
    }
    ASSERT_TRUE(CLOSE_FILE(f));
  }
  // `n` records of station 0, then the file opened in f as a station opens it.
  void open_with(DBFILE& f, int n, std::uint16_t max_rec = 0) {
    populate(n);
    ASSERT_TRUE(open(f, "S", RW, kCash, kIndex, max_rec, 50));
  }
  // Every whole record of the .DAT that is live: station -> its numbers, and how many are
  // not sealed.
  std::map<int, std::vector<int>> live_records(int& broken) {
    std::map<int, std::vector<int>> out;
    broken = 0;
    const Bytes dat = read_file("S.DAT");
    const int reclen = 1009;
    for (std::size_t at = 0; at + reclen <= dat.size(); at += reclen) {
      const std::uint8_t* r = dat.data() + at;
      if (r[0] != 0) continue;
      if (static_cast<std::uint16_t>(r[reclen - 2] | (r[reclen - 1] << 8)) != sum_of(r, reclen)) ++broken;
      out[r[1] | (r[2] << 8)].push_back(r[3] | (r[4] << 8));
    }
    return out;
  }

  void readers_never_see_a_torn_record();
  // The call is refused, not fatal, for what another station did.
  static void expect_refused(const std::function<bool()>& call, Elsewhere why, DBFILE& f) {
    bool ok = true;
    EXPECT_EQ(fatal_of([&] { ok = call(); }), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(f.elsewhere, why);
  }

  std::vector<platform::ChildProcess> children_;
  std::vector<std::string> roles_;
};

TEST_F(DbShare, AppendersAtOnceKeepEveryRecord) {
  populate(3);
  constexpr int kStations = 4, kAppends = 150;
  for (int id = 1; id <= kStations; ++id) station("append", kAppends);
  go();
  finish_all();
  int broken = 0;
  const auto live = live_records(broken);
  EXPECT_EQ(broken, 0);
  for (int id = 1; id <= kStations; ++id) {
    std::vector<int> seqs = live.count(id) ? live.at(id) : std::vector<int>{};
    std::sort(seqs.begin(), seqs.end());
    std::vector<int> expected(kAppends);
    for (int i = 0; i < kAppends; ++i) expected[i] = i + 1;
    EXPECT_EQ(seqs, expected) << "station " << id << " kept " << seqs.size() << " of " << kAppends;
  }
  EXPECT_EQ(live.count(0) ? live.at(0).size() : 0u, 3u);
  // The file opens with all of them in its list.
  DBFILE f;
  ASSERT_TRUE(open(f, "S", RW, kCash, kIndex, 0, 50));
  EXPECT_EQ(f.NUMRECL, 3 + kStations * kAppends);
  ASSERT_TRUE(CLOSE_FILE(f));
}

// Two stations rewrite records while two others read them at random.
void DbShare::readers_never_see_a_torn_record() {
  populate(8);
  constexpr int kWriters = 2, kReaders = 2, kReads = 100000;
  for (int id = 1; id <= kWriters; ++id) station("rewrite", 0, kWriters);
  for (int id = 1; id <= kReaders; ++id) station("read", kReads);
  go();
  for (int id = kWriters + 1; id <= kWriters + kReaders; ++id) finish(id);
  std::ofstream(dir_ / "stop").put('1');
  finish_all();
  for (int id = kWriters + 1; id <= kWriters + kReaders; ++id) {
    std::ifstream in(dir_ / ("torn-" + std::to_string(id)));
    int torn = -1;
    in >> torn;
    EXPECT_EQ(torn, 0) << "reader " << id << ": torn records in " << kReads << " reads";
  }
}

// Stations of one machine: the write sequence in shared memory.
TEST_F(DbShare, ReadersNeverSeeATornRecord) { readers_never_see_a_torn_record(); }

// A .DAT whose sequence cannot be shared (as on a network drive; here a directory takes
// the name of its .SEQ): record locks.
TEST_F(DbShare, ReadersNeverSeeATornRecordUnderRecordLocks) {
  fs::create_directory(dir_ / "S.SEQ");
  readers_never_see_a_torn_record();
}

// A station killed in the middle of a record write leaves its journal entry, the record half
// written and (with the shared sequence) the counter odd: another station's read of the
// record finishes the write first and gets the record as it was written.
TEST_F(DbShare, ReadFinishesTheWriteOfAKilledStation) {
  for (const bool shared : {true, false}) {
    SCOPED_TRACE(shared ? "shared sequence" : "record locks");
    fs::remove_all(dir_ / "S.SEQ");
    fs::remove(dir_ / "S.DAT");
    if (!shared) fs::create_directory(dir_ / "S.SEQ");
    populate(3);
    DBFILE f;
    ASSERT_TRUE(open(f, "S", RW, kCash, kIndex, 0, 50));
    ASSERT_TRUE(GET_RECORD(f, 2));
    make_record(f, 0, 2, 9);
    const Bytes written(f.record(), f.record() + f.RECLEN);
    const std::uint32_t at = f.RECLEN;
    const Bytes dat = read_file("S.DAT");
    const Bytes before(dat.begin() + at, dat.begin() + at + f.RECLEN);
    write_file("S.JRN", journal_entry(at, written, before, "S.DAT", static_cast<std::uint16_t>(f.RECLEN)));
    {
      std::fstream dat(dir_ / "S.DAT", std::ios::in | std::ios::out | std::ios::binary);
      dat.seekp(at);
      dat.write(reinterpret_cast<const char*>(written.data()), f.RECLEN / 2);
      if (shared) std::fstream(dir_ / "S.SEQ", std::ios::in | std::ios::out | std::ios::binary).put(7);
    }
    ASSERT_TRUE(GET_CASH(f, 0));
    ASSERT_TRUE(GET_RECORD(f, 2));
    EXPECT_TRUE(sealed(f));
    EXPECT_EQ(get_int(f, kGen), 9);
    EXPECT_EQ(size_of("S.JRN"), 0u);
    if (shared) {
      EXPECT_EQ(read_file("S.SEQ")[0] % 2, 0) << "the counter even again";
    }
    ASSERT_TRUE(CLOSE_FILE(f));
  }
}

// The list of the station is drawn before another station deletes a record; the station
// opens that record: it learns so, and reading the list afresh shows the file as it is.
TEST_F(DbShare, RecordDeletedElsewhereIsReportedAndTheListReadAfresh) {
  DBFILE f;
  open_with(f, 3);
  ASSERT_TRUE(GET_RECORD(f, 1));
  station("delete", 2);
  finish(1);
  expect_refused([&] { return GET_RECORD(f, 2); }, Elsewhere::deleted, f);
  EXPECT_EQ(get_int(f, kSeq), 1) << "the buffer keeps what it held";
  EXPECT_EQ(f.NOWrecL, 1);

  ASSERT_TRUE(reread_list(f));
  EXPECT_EQ(f.elsewhere, Elsewhere::none);
  ASSERT_EQ(f.NUMRECL, 2);
  EXPECT_EQ(f.NOWrecL, 1);
  ASSERT_TRUE(GET_RECORD(f, 2));
  EXPECT_EQ(get_int(f, kSeq), 3);
  EXPECT_TRUE(sealed(f));
  ASSERT_TRUE(CLOSE_FILE(f));
}

// A station holds record 2 while another deletes it and appends two records, which take
// numbers 2 and 3 (3 this station had deleted): writing or deleting the stale record leaves
// the other station's record alone, and an append passes over the number 3 that its own
// free tail still offers.
TEST_F(DbShare, StaleRecordNeverOverwritesTheRecordThatTookItsNumber) {
  DBFILE f;
  open_with(f, 3);
  ASSERT_TRUE(DELETE_RECORD(f, 3));
  ASSERT_TRUE(GET_RECORD(f, 2));
  station("delete-append", 2);
  finish(1);
  make_record(f, 0, 2, 7);
  expect_refused([&] { return PUTC_RECORD(f); }, Elsewhere::changed, f);
  expect_refused([&] { return DELETE_RECORD(f, 2); }, Elsewhere::changed, f);
  EXPECT_EQ(f.NUMRECL, 2) << "a refused call changes nothing";
  CLEAR_RECORD(f);
  make_record(f, 0, 4, 1);
  ASSERT_TRUE(APPEND_RECORD(f));
  EXPECT_EQ(f.HREC, 4u);

  ASSERT_TRUE(reread_list(f));
  std::vector<std::pair<long, long>> list;
  for (int p = 1; p <= f.NUMRECL; ++p) {
    ASSERT_TRUE(GET_RECORD(f, p));
    EXPECT_TRUE(sealed(f)) << p;
    list.emplace_back(get_int(f, kSta), get_int(f, kSeq));
  }
  EXPECT_EQ(list, (std::vector<std::pair<long, long>>{{0, 1}, {0, 4}, {1, 1}, {1, 2}}));
  ASSERT_TRUE(CLOSE_FILE(f));
}

// Another station's appends fill this station's file to its limit: the append is refused
// under the write lock, and the lock is free again by the time the error is shown, so that a
// station stopped on an error box holds up no other.
TEST_F(DbShare, AppendRefusedUnderTheWriteLockFreesItBeforeTheErrorShows) {
  DBFILE f;
  open_with(f, 2, 3);
  station("append", 1);
  go();
  finish(1);
  struct Probe final : support::ErrorReporter {
    std::string dat;
    int lock = -1;  // what another handle got when it asked for the write lock
    void fatal(std::string_view message) override {
      platform::File other;
      if (other.open(dat, platform::Access::read_write) == 0)
        lock = other.lock(internal::kWriteLockOffset, 1);
      throw support::ProgramExit{std::string(message)};
    }
    void warning(std::string_view) override {}
  } probe;
  probe.dat = path("S.DAT");
  const support::ErrorReporterScope reporting(probe);
  CLEAR_RECORD(f);
  make_record(f, 0, 3, 1);
  EXPECT_EQ(fatal_of([&] { APPEND_RECORD(f); }),
            std::string("Слишком много записей в файле "_cp) + path("S"));
  EXPECT_EQ(probe.lock, platform::dos::kOk);
}

// Reading the list afresh keeps the current index, the filter (decided again) and the
// current record.
TEST_F(DbShare, ListReadAfreshKeepsItsIndexFilterAndCurrentRecord) {
  DBFILE f;
  INDEX by_seq;
  open_with(f, 5);
  ASSERT_TRUE(SET_INDEX(f, by_seq, "SEQ\\", "D"));  // descending: 5 4 3 2 1
  ASSERT_TRUE(set_filter(
      f, [&] { return get_int(f, kSeq) % 2 == 1; }, false));
  ASSERT_TRUE(GET_RECORD(f, 2));  // the odd ones first: 5 3 1, then 4 2
  ASSERT_EQ(get_int(f, kSeq), 3);
  station("delete-append", 5);  // deletes (0,5) from the main order; (1,1), (1,2) take 5, 6
  finish(1);

  ASSERT_TRUE(reread_list(f));
  EXPECT_EQ(f.CURINDEX, by_seq.number);
  EXPECT_TRUE(f.filter_on);
  EXPECT_EQ(f.filtered_count(), 3);
  EXPECT_EQ(std::vector<int>(f.LISTMAP, f.LISTMAP + f.NUMRECL), (std::vector<int>{3, 1, 5, 4, 2, 6}));
  EXPECT_EQ(f.NOWrecL, 1);
  EXPECT_EQ(f.HREC, 3u);
  ASSERT_TRUE(reset_filter(f));
  USE_MAIN_INDEX(f);
  EXPECT_EQ(std::vector<int>(f.LISTMAP, f.LISTMAP + f.NUMRECL), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  ASSERT_TRUE(CLOSE_FILE(f));
}

// Every write gives back the write lock and its record's lock, which go together (the
// record's lasts as long as the write lock), and only those: a lock the program holds on the
// .DAT itself stays held through a rewrite.
TEST_F(DbShare, WritesGiveBackTheirLocksAndNoOther) {
  DBFILE f;
  open_with(f, 4);
  const std::uint32_t reclen = f.RECLEN;
  // Whether another handle gets the write lock and record h's bytes exclusively now.
  const auto free_elsewhere = [&](std::uint32_t h) {
    platform::File other;
    if (other.open(path("S.DAT"), platform::Access::read_write) != 0) return false;
    return other.lock(internal::kWriteLockOffset, 1) == 0 && other.lock((h - 1) * reclen, reclen) == 0;
  };
  ASSERT_TRUE(GET_RECORD(f, 3));
  make_record(f, 0, 3, 2);
  ASSERT_TRUE(PUT_RECORD(f, 3));
  EXPECT_TRUE(free_elsewhere(f.HREC));
  CLEAR_RECORD(f);
  make_record(f, 0, 5, 1);
  ASSERT_TRUE(APPEND_RECORD(f));
  EXPECT_TRUE(free_elsewhere(f.HREC));
  ASSERT_TRUE(GET_RECORD(f, 1));
  const std::uint32_t deleted = f.HREC;
  ASSERT_TRUE(DELETE_RECORD(f, 1));
  EXPECT_TRUE(free_elsewhere(deleted));

  // The program's own lock on the last record, past the one rewritten.
  ASSERT_TRUE(GET_RECORD(f, 1));
  const std::uint32_t written = f.HREC, kept = 5;
  ASSERT_LT(written, kept);
  ASSERT_TRUE(support::LOCK_FILE_RANGE(f.DATFILE, (kept - 1) * reclen, reclen));
  make_record(f, 0, 3, 3);
  ASSERT_TRUE(PUT_RECORD(f, 1));
  EXPECT_TRUE(free_elsewhere(written));
  platform::File other;
  ASSERT_EQ(other.open(path("S.DAT"), platform::Access::read_write), 0);
  EXPECT_EQ(other.lock((kept - 1) * reclen, reclen), platform::dos::kLockViolation);
  support::UNLOCK_FILE(f.DATFILE);
  ASSERT_TRUE(CLOSE_FILE(f));
}

}  // namespace
}  // namespace db::testing
