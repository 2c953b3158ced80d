// The PIN file under many processes: testing stations try wrong PINs for their students, each
// try counted under the writers' lock, while the manager keeps giving other students new PINs
// and every process reads the file between its writes. No count and no PIN is lost, and no
// read ever finds the file damaged or cut short.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/records/students/pin_file.h"
#include "tests/app/records_fixture.h"
#include "tests/app/station_process.h"

namespace {

namespace fs = std::filesystem;
using station_process::Workstation;

constexpr const char* kChild = "PinStationsChild.Run";
constexpr int kStations = 6, kTries = 25, kGenerations = 40;
constexpr int kManagersFirst = 500, kManagersStudents = 8;
constexpr const char* kRight = "2468";

std::string pin_dir(const fs::path& dir) { return platform::utf8_to_cp866(dir.string()) + "/"; }

app::PinEntry entry_of(int generation) {
  app::PinSalt salt{};
  salt.fill(static_cast<std::uint8_t>(generation));
  return app::pin_entry(kRight, salt, 1);
}

// Every read whole: the first line there, no damaged line, every station's student in it.
void expect_whole(const std::string& dir) {
  const app::PinRead read = app::read_pins(dir);
  EXPECT_EQ(read.error, 0);
  EXPECT_EQ(read.table.damaged_lines, 0);
  for (int s = 1; s <= kStations; ++s) EXPECT_EQ(read.table.entries.count(s), 1u) << "student " << s;
}

void run_manager(const std::string& dir) {
  for (int g = 1; g <= kGenerations; ++g) {
    ASSERT_EQ(app::update_pins(dir,
                               [&](app::PinTable& t) {
                                 for (int s = 0; s < kManagersStudents; ++s) t.entries[kManagersFirst + s] = entry_of(g);
                                 return true;
                               }),
              0);
    expect_whole(dir);
  }
}

// His right PIN first (nothing to write), then wrong ones, each long after the pause of the
// one before: every one is tried and counted.
void run_station(const std::string& dir, int student) {
  EXPECT_EQ(app::try_pin(dir, student, kRight, 100).outcome, app::PinTry::right);
  for (int k = 1; k <= kTries; ++k) {
    const app::PinTryResult r = app::try_pin(dir, student, "0000", 1000 * k);
    EXPECT_EQ(r.outcome, app::PinTry::wrong) << k;
    EXPECT_EQ(r.error, 0) << k;
    expect_whole(dir);
  }
}

TEST(PinStationsChild, Run) {
  const bool started = station_process::run_as_station(
      [](Workstation&, const std::string& role, int student, const fs::path& dir) {
        if (role == "manager")
          run_manager(pin_dir(dir));
        else
          run_station(pin_dir(dir), student);
      });
  if (!started) GTEST_SKIP() << "started by the PinStations test only";
}

class PinStations : public app_test::RecordsTest {};

TEST_F(PinStations, CountsAndNewPinsOfManyProcessesAreAllKept) {
  const fs::path dir = h.data_dir();
  ASSERT_EQ(app::update_pins(pin_dir(dir),
                             [](app::PinTable& t) {
                               for (int s = 1; s <= kStations; ++s) t.entries[s] = entry_of(0);
                               return true;
                             }),
            0);
  std::vector<std::unique_ptr<platform::ChildProcess>> children;
  children.push_back(std::make_unique<platform::ChildProcess>(
      station_process::start_station(kChild, "manager", 0, dir, h.program_dir())));
  for (int s = 1; s <= kStations; ++s)
    children.push_back(std::make_unique<platform::ChildProcess>(
        station_process::start_station(kChild, "station", s, dir, h.program_dir())));
  std::ofstream(dir / "go");
  for (const auto& c : children) {
    const platform::ChildExit e = c->wait();
    EXPECT_TRUE(e.exited && e.code == 0) << "a child failed";
  }
  const app::PinRead read = app::read_pins(pin_dir(dir));
  ASSERT_EQ(read.error, 0);
  EXPECT_EQ(read.table.damaged_lines, 0);
  for (int s = 1; s <= kStations; ++s) {
    EXPECT_EQ(read.table.entries.at(s).wrong_tries, static_cast<std::uint32_t>(kTries)) << "student " << s;
    EXPECT_EQ(read.table.entries.at(s).last_wrong, 1000 * kTries);
  }
  for (int s = 0; s < kManagersStudents; ++s)
    EXPECT_EQ(read.table.entries.at(kManagersFirst + s), entry_of(kGenerations)) << "student " << kManagersFirst + s;
}

}  // namespace
