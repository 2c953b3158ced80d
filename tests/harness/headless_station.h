// A workstation of the application without a terminal: what the program sets up before its
// first screen (a machine of test implementations around the given console, on a clock of
// real time, with its state: run time with the shared file mode, memory and toolkit; the
// program's state on it, with the session in a mode on a program and a data directory) with
// test.FLG and the application's files open ("PERS" with the data directory's limit).
// For the child processes of multi-station tests and for the benchmarks; header-only, so that
// a benchmark needs no test library.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "app/databases.h"
#include "app/records/students/student_limit.h"
#include "app/session.h"
#include "app/shell/open_databases.h"
#include "app/shell/program_state.h"
#include "app/workstation_flags.h"
#include "db/open.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "support/runtime.h"
#include "ui/toolkit_state.h"

namespace harness {

// The clock of a station process, which shares locks with other processes: real time passes
// (a sleep sleeps, the monotonic scale is the machine's), so that a wait for a lock another
// process holds lasts as long as it says; the date and time are a ManualClock's from its
// start, moved on by that real time, so that "today" is one day in every process of a test.
class StationClock final : public platform::Clock {
 public:
  platform::DosDateTime now() override {
    catch_up();
    return date_.now();
  }
  std::int64_t monotonic_ms() override {
    catch_up();
    return date_.monotonic_ms();
  }
  void sleep_ms(unsigned ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

 private:
  void catch_up() {
    const auto real =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
    date_.advance_ms(real.count() - date_.monotonic_ms());
  }
  platform::ManualClock date_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The headless machine of a station: test implementations around the console, on a
// StationClock.
inline std::unique_ptr<platform::Platform> station_platform(std::unique_ptr<platform::Console> console) {
  std::unique_ptr<platform::Platform> p = platform::make_headless_platform(std::move(console));
  p->clock = std::make_unique<StationClock>();
  return p;
}

struct HeadlessStation {
  // program_dir, data_dir: CP866, each ending in its separator.
  // options: of the program's state (the error boxes).
  HeadlessStation(std::unique_ptr<platform::Console> console, app::Mode mode, const std::string& program_dir,
                  const std::string& data_dir, const app::ProgramOptions& options = {})
      : machine(station_platform(std::move(console))), machine_state(*machine, 64u << 20), program(options) {
    runtime.file_mode = 0x42;
    s.mode = mode;
    s.program_dir = program_dir;
    s.data_dir = data_dir;
    s.student_limit = app::read_student_limit(data_dir).limit;  // as start-up reads it
    app::open_flag_file(s.test_flag, s.data_dir, app::kTestFlagName);
    app::open_application_databases(s, d);
  }
  ~HeadlessStation() { db::CLOSE_ALL(); }
  HeadlessStation(const HeadlessStation&) = delete;
  HeadlessStation& operator=(const HeadlessStation&) = delete;

  std::unique_ptr<platform::Platform> machine;
  ui::ToolkitState machine_state;
  app::ProgramState program;
  support::Runtime& runtime = machine_state.runtime();
  app::Session& s = program.session();
  app::Databases& d = program.databases();
};

}  // namespace harness
