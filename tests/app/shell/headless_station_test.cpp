// The machine of a headless station, a process that shares locks with other processes: its
// waits for a lock held elsewhere last real time.
#include "tests/harness/headless_station.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "db/lock_wait.h"
#include "db/record_journal.h"
#include "tests/harness/scratch_dir.h"

namespace {

TEST(HeadlessStation, ALockHeldElsewhereIsWaitedForInRealTime) {
  const std::unique_ptr<platform::Platform> machine = harness::station_platform(nullptr);
  const platform::PlatformScope scope(*machine);
  const harness::ScratchDir dir("zul-station-");
  const std::string dat_name = (dir.path() / "K.DAT").string();
  platform::File dat;
  ASSERT_EQ(dat.create(dat_name), 0);
  db::RecordJournal journal;
  ASSERT_EQ(journal.open(dat_name, 5000), 0);
  // Another station holds the journal for a fifth of a second while it writes.
  platform::File other;
  ASSERT_EQ(other.open((dir.path() / "K.JRN").string(), platform::Access::read_write), 0);
  ASSERT_EQ(other.lock(0, 1), 0);
  std::thread writing([&other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    other.unlock(0, 1);
  });
  const db::LockWaitRecord before = db::lock_wait_record();
  const std::vector<std::uint8_t> record(5000, 'w');  // across a page: written through the journal
  EXPECT_EQ(journal.write(dat, 0, record.data(), record.size(), false), 0);
  writing.join();
  const db::LockWaitRecord after = db::lock_wait_record();
  EXPECT_EQ(after.waits, before.waits + 1);
  EXPECT_EQ(after.ran_out, before.ran_out) << "the write went on without the journal";
  EXPECT_GE(after.longest_ms, 150);
  journal.close();
}

}  // namespace
