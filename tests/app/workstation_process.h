// Workstations as real processes: the test program started again as a child that runs one
// test (its entry) playing a station on the data directory of the parent's test. The child
// learns its role, its student and the directories from the environment, sets itself up as a
// station does before its students list (Workstation), says it is ready with a file and
// waits for the parent's "go" file.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/session.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/process.h"
#include "platform/spawn.h"
#include "tests/harness/screen_text.h"
#include "tests/harness/station.h"

namespace app_test {

inline std::string station_env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

inline bool wait_for_file(const std::filesystem::path& p, int seconds = 60) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!std::filesystem::exists(p)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A terminal whose user answers every question with Enter (the default button: "Да" to
// "Повторить ?"), and which notes any warning or error box it is shown.
class AnsweringConsole final : public platform::Console {
 public:
  void present(const platform::TextScreen& screen) override {
    const std::string text = harness::screen_text(screen);
    for (const char* bad : {"ПРЕДУПРЕЖДЕНИЕ", "ОШИБКА"})
      if (text.find(bad) != std::string::npos) alarms.push_back(text);
  }
  std::optional<platform::Key> wait_key(int) override {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    return platform::Key{platform::ascii::kEnter, false};
  }
  bool key_waiting() override { return false; }
  void restore() override {}
  void print_after_exit(const std::string&) override {}
  std::vector<std::string> alarms;
};

// What a workstation process sets up before its students list (harness::Station), on the
// directories its parent gave it, answering every question with Enter.
struct Workstation : harness::Station {
  explicit Workstation(app::Mode mode)
      : Station(std::make_unique<AnsweringConsole>(), mode,
                platform::utf8_to_cp866(station_env("ZUL_STATION_PROGRAM")) + "/",
                platform::utf8_to_cp866(station_env("ZUL_STATION_DATA")) + "/"),
        answers(static_cast<AnsweringConsole*>(machine.console.get())) {}

  // In the child: says it is ready and waits for the parent's go.
  static bool ready_and_go() {
    const std::filesystem::path dir = station_env("ZUL_STATION_DATA");
    std::ofstream(dir / ("ready-" + station_env("ZUL_STATION_ROLE") + station_env("ZUL_STATION_STUDENT")));
    return wait_for_file(dir / "go");
  }
  // The boxes the station was shown, each a test failure.
  void report_alarms() const {
    for (const std::string& alarm : answers->alarms) ADD_FAILURE() << "a box:\n" << alarm;
  }

  AnsweringConsole* answers;
};

// Starts this program as a child running the test `entry` as the station of this role and
// student on the directories; returns once it is ready.
inline platform::ChildProcess start_workstation(const std::string& entry, const std::string& role, int student,
                                                const std::filesystem::path& data,
                                                const std::filesystem::path& program) {
  const std::string self = platform::cp866_to_utf8(platform::own_program_path(nullptr));
  platform::ChildProcess child;
  platform::SpawnOptions options;
  options.set_env = {{"ZUL_STATION_ROLE", role},
                     {"ZUL_STATION_STUDENT", std::to_string(student)},
                     {"ZUL_STATION_DATA", data.string()},
                     {"ZUL_STATION_PROGRAM", program.string()}};
  EXPECT_EQ(child.start({self, "--gtest_filter=" + entry}, options), 0);
  EXPECT_TRUE(wait_for_file(data / ("ready-" + role + std::to_string(student))));
  return child;
}

}  // namespace app_test
