// Workstations of a lab as real processes on one data directory, for the multi-station tests:
// this test program started again on a child entry (--gtest_filter) with its role, student
// and directories in the environment; in the child a workstation without a terminal
// (harness::HeadlessStation, with the error boxes), whose console answers every key wait and
// notes every warning or error box it is shown.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/forms.h"
#include "app/shell/card_forms.h"
#include "app/testing/grades.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "platform/spawn.h"
#include "support/runtime.h"
#include "tests/harness/child_files.h"
#include "tests/harness/headless_station.h"
#include "tests/harness/screen_text.h"

namespace station_process {

namespace fs = std::filesystem;

// A terminal whose user answers each key wait, after a short pause, with what `answer` makes
// of the screen (Enter when it is not set: the default button, "Да" to "Повторить ?").
class AnsweringConsole final : public platform::Console {
 public:
  using Answer = std::function<platform::Key(const platform::TextScreen&)>;

  void present(const platform::TextScreen& screen) override {
    const std::string text = harness::screen_text(screen);
    for (const char* bad : {"ПРЕДУПРЕЖДЕНИЕ", "ОШИБКА"})
      if (text.find(bad) != std::string::npos) alarms.push_back(text);
  }
  std::optional<platform::Key> wait_key(int) override {
    std::this_thread::sleep_for(pause);
    return answer ? answer(platform::current().screen) : platform::Key{platform::ascii::kEnter, false};
  }
  bool key_waiting() override { return false; }
  void restore() override {}
  void print_after_exit(const std::string&) override {}

  Answer answer;
  std::chrono::microseconds pause{200};
  std::vector<std::string> alarms;
};

// A workstation process on the test's directories (ZUL_STATION_PROGRAM, ZUL_STATION_DATA),
// with the error boxes shown on its screen.
struct Workstation {
  explicit Workstation(app::Mode mode)
      : station(std::make_unique<AnsweringConsole>(), mode,
                platform::utf8_to_cp866(harness::env_text("ZUL_STATION_PROGRAM")) + "/",
                platform::utf8_to_cp866(harness::env_text("ZUL_STATION_DATA")) + "/", {.error_boxes = true}),
        console(static_cast<AnsweringConsole&>(*station.machine->console)),
        s(station.s),
        d(station.d) {}
  harness::HeadlessStation station;
  AnsweringConsole& console;
  app::Session& s;
  app::Databases& d;
};

// The station's card forms (its program state's), loaded from the program directory as the
// start-up loads them, for a station that opens cards; freed again at the end.
struct CardForms {
  CardForms(support::Runtime& runtime, const std::string& program_dir) {
    runtime.program_path = program_dir + "Zul_MAIN.PRG";  // the forms are read beside it
    app::load_card_forms(app::forms());
  }
  ~CardForms() { app::free_card_forms(app::forms()); }
  CardForms(const CardForms&) = delete;
  CardForms& operator=(const CardForms&) = delete;
};

// The child's role ("" in a run of the tests themselves), student and data directory.
inline std::string station_role() { return harness::env_text("ZUL_STATION_ROLE"); }
inline int station_student() { return std::atoi(harness::env_text("ZUL_STATION_STUDENT").c_str()); }
inline fs::path station_data() { return harness::env_text("ZUL_STATION_DATA"); }
inline fs::path ready_file(const fs::path& dir, const std::string& role, int student) {
  return dir / ("ready-" + role + std::to_string(student));
}

// The child entry's part, when this process was started as a station: its workstation (a
// manager's for the role "manager", else a testing station's) made, the ready_file made, the
// parent's "go" awaited, then `work` run with the role, the student and the data directory,
// and every warning or error box the workstation showed a failure. False, doing nothing, in
// a run of the tests themselves.
using StationWork =
    std::function<void(Workstation&, const std::string& role, int student, const fs::path& dir)>;
inline bool run_as_station(const StationWork& work) {
  const std::string role = station_role();
  if (role.empty()) return false;
  const fs::path dir = station_data();
  const int student = station_student();
  Workstation w(role == "manager" ? app::Mode::manager : app::Mode::testing);
  std::ofstream(ready_file(dir, role, student));
  if (!harness::wait_for_file(dir / "go")) {
    ADD_FAILURE() << "no go";
    return true;
  }
  work(w, role, student, dir);
  for (const std::string& alarm : w.console.alarms) ADD_FAILURE() << "a box:\n" << alarm;
  return true;
}

// This program started again on the child entry (a test's full name) as the station of the
// role for the student, on the test's directories; returns once the child has made its
// ready_file.
inline platform::ChildProcess start_station(const std::string& entry, const std::string& role, int student,
                                            const fs::path& dir, const fs::path& program_dir) {
  const std::string self = platform::cp866_to_utf8(platform::own_program_path(nullptr));
  platform::ChildProcess child;
  platform::SpawnOptions options;
  options.set_env = {{"ZUL_STATION_ROLE", role},
                     {"ZUL_STATION_STUDENT", std::to_string(student)},
                     {"ZUL_STATION_DATA", dir.string()},
                     {"ZUL_STATION_PROGRAM", program_dir.string()}};
  EXPECT_EQ(child.start({self, "--gtest_filter=" + entry}, options), 0);
  EXPECT_TRUE(harness::wait_for_file(ready_file(dir, role, student)));
  return child;
}

// The manager's own grade scale: every grade starts `shift` per cent higher than the file's,
// so that his recalculations rewrite the students the stations store.
inline void shift_grades(app::GradeLookup& g, int shift) {
  for (int p = 255; p >= shift; --p) g.grade_of[p] = g.grade_of[p - shift];
  for (int p = 0; p < shift; ++p) g.grade_of[p] = 0;
}

}  // namespace station_process
