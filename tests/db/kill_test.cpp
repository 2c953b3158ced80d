// A run of appends, rewrites and deletes killed at random points: the .DAT still opens and
// every record in it is either as it was or as it was written, none torn.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "db/registry.h"
#include "db_fixture.h"
#include "platform/cp866.h"
#include "platform/process.h"
#include "platform/spawn.h"

namespace db::testing {
namespace {

// 207-byte records, so that many of them cross a page boundary of the file.
const std::vector<VarSpec> kVars = {
    {"KEY", kTypeI, 2, 5}, {"GEN", kTypeI, 2, 5}, {"PAD", kTypeS, 200, 199}, {"SUM", kTypeI, 2, 5}};
constexpr int kRecLen = 207;

std::string pad_of(int key, int gen) {
  std::string s;
  for (int i = 0; i < 150 + (key + gen) % 49; ++i)
    s.push_back(static_cast<char>('A' + (key * 7 + gen * 3 + i) % 26));
  return s;
}

std::uint16_t sum_of(const std::uint8_t* r) {
  std::uint32_t h = 2166136261u;
  for (int i = 1; i < kRecLen - 2; ++i) h = (h ^ r[i]) * 16777619u;
  return static_cast<std::uint16_t>(h ^ (h >> 16));
}

// The child's part: runs until it is killed.
TEST(DbKillChild, Run) {
  const char* dir = std::getenv("ZUL_DB_KILL_DIR");
  if (!dir) GTEST_SKIP() << "started by DbKill only";
  const ChildEngine engine;
  DBFILE f;
  const std::string base = std::string(dir) + "/K";
  ASSERT_TRUE(
      OPEN_FILE(f, {.def_path = base, .mode = RW, .step = 50, .cash_list = "GEN/", .index_list = "-KEY/"}));
  std::mt19937 rng(static_cast<unsigned>(std::atoi(std::getenv("ZUL_DB_KILL_SEED"))));
  for (int gen = 1;; gen = gen % 30000 + 1) {
    const int op = static_cast<int>(rng() % 10);
    if (f.NUMRECL == 0 || (op < 5 && f.NUMRECL < 400)) {
      CLEAR_RECORD(f);
      const int key = static_cast<int>(rng() % 1000);
      put_int(f, 1, key);
      put_int(f, 2, gen);
      put_str(f, 3, pad_of(key, gen));
      put_int(f, 4, sum_of(f.record()));
      ASSERT_TRUE(APPEND_RECORD(f));
    } else if (op < 8) {
      ASSERT_TRUE(GET_RECORD(f, static_cast<int>(rng() % f.NUMRECL) + 1));
      const int key = static_cast<int>(rng() % 1000);
      put_int(f, 1, key);
      put_int(f, 2, gen);
      put_str(f, 3, pad_of(key, gen));
      put_int(f, 4, sum_of(f.record()));
      ASSERT_TRUE(PUTC_RECORD(f));
    } else {
      ASSERT_TRUE(DELETE_RECORD(f, static_cast<int>(rng() % f.NUMRECL) + 1));
    }
  }
}

class DbKill : public DbTest {};

TEST_F(DbKill, RecordsSurviveAKillAtRandomPoints) {
  write_file("K.DEF", def_bytes(kVars));
  const std::string self = platform::cp866_to_utf8(platform::own_program_path(nullptr));
  std::mt19937 rng(::testing::UnitTest::GetInstance()->random_seed() + 7);
  for (int round = 0; round < 12; ++round) {
    platform::ChildProcess child;
    platform::SpawnOptions options;
    options.out = options.err = platform::SpawnOptions::Stream::null;
    options.set_env = {{"ZUL_DB_KILL_DIR", dir_.string()}, {"ZUL_DB_KILL_SEED", std::to_string(round)}};
    ASSERT_EQ(child.start({self, "--gtest_filter=DbKillChild.Run"}, options), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30 + rng() % 120));
    child.kill_and_reap();

    // Opened again (which finishes a journalled write the kill cut short), every whole
    // record is live and intact, or marked deleted (its bytes as last written).
    DBFILE f;
    ASSERT_TRUE(open(f, "K", RW, "GEN/", "-KEY/")) << "round " << round;
    const Bytes dat = read_file("K.DAT");
    int live = 0;
    for (std::size_t at = 0; at + kRecLen <= dat.size(); at += kRecLen) {
      const std::uint8_t* r = dat.data() + at;
      ASSERT_LE(r[0], 1) << "record " << at / kRecLen + 1 << " after round " << round;
      if (r[0] != 0) continue;
      ++live;
      const std::uint16_t stored = static_cast<std::uint16_t>(r[kRecLen - 2] | (r[kRecLen - 1] << 8));
      ASSERT_EQ(stored, sum_of(r)) << "torn record " << at / kRecLen + 1 << " after round " << round;
    }
    EXPECT_EQ(f.NUMRECL, live);
    for (int i = 2; i <= f.NUMRECL; ++i) {
      ASSERT_TRUE(GET_RECORD(f, i - 1));
      const long before = get_int(f, 1);
      ASSERT_TRUE(GET_RECORD(f, i));
      ASSERT_LE(before, get_int(f, 1));
    }
    ASSERT_TRUE(CLOSE_FILE(f));
  }
  EXPECT_GT(size_of("K.DAT"), 0u);
}

}  // namespace
}  // namespace db::testing
