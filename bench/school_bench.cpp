// The program at the size of a large school, on a data directory made by the project's own
// maker (tools/school_fill.h, as tools/school_data makes it): 16,380 students, 99 topics, 20
// subjects of ten topics. Each benchmark times one user action, from the key to the program's
// next wait for a key, the frame rendered for the terminal included (goal: a frame, 16 ms):
//   ListOpened     the students list opened from the main menu
//   ReadAfresh     F2 in the list: the file read afresh from the disk
//   Down, PageDown, End, OrderBySubject, OrderByGrade, SearchLetter   in the list
//   SubjectChosen  F4 and Enter: the list of one subject
//   AllSubjects    F5 after it
//   CardOpened, CardStored   Enter on a student; F2 in his card (stored, back in the list)
// and the whole:
//   ManagerStartUp      start-up to the main menu's first wait for a key (goal 30 ms)
//   RecalcAll*          RECALC of every student without its half-second pause, with nothing
//                       to change and with every student rewritten (goal 100 ms)
#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/databases.h"
#include "app/records/results/recalculation.h"
#include "app/records/students/students_list.h"
#include "app/shell/main_program.h"
#include "platform/clock.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/vt_renderer.h"
#include "tests/harness/headless_station.h"
#include "tools/school_fill.h"
#include "ui/toolkit_state.h"

namespace {

namespace fs = std::filesystem;
using platform::Key;
namespace scan = platform::scan;
namespace ascii = platform::ascii;
using Clock = std::chrono::steady_clock;

// One key of a script, and whether the work it leads to is the one timed.
struct Step {
  Key key;
  bool timed = false;
};

// Hands out a script's keys and times the work after each timed one, up to the next wait for
// a key; every frame is rendered as the terminal console renders it.
class TimingConsole final : public platform::Console {
 public:
  void present(const platform::TextScreen& screen) override {
    const platform::Frame f = platform::Frame::of(screen);
    benchmark::DoNotOptimize(platform::render_frame(shown_ ? &last_ : nullptr, f, {}).size());
    last_ = f;
    shown_ = true;
  }
  std::optional<Key> wait_key(int) override {
    stop();
    if (script.empty()) return Key{ascii::kEsc, false};
    const Step step = script.front();
    script.pop_front();
    if (step.timed) start();
    return step.key;
  }
  bool key_waiting() override { return false; }
  void restore() override {}
  void print_after_exit(const std::string&) override {}

  void start() {
    timing_ = true;
    since_ = Clock::now();
  }
  void stop() {
    if (timing_) timed += std::chrono::duration<double>(Clock::now() - since_).count();
    timing_ = false;
  }

  std::deque<Step> script;
  double timed = 0;  // seconds

 private:
  platform::Frame last_;
  bool shown_ = false;
  bool timing_ = false;
  Clock::time_point since_;
};

std::string cp_dir(const fs::path& p) { return platform::utf8_to_cp866(p.string()) + "/"; }

// The school's data directory, made once for the run and removed at its end.
struct School {
  School() {
    std::string made;
    platform::make_temporary_directory("zul-school-bench-", made);
    dir = platform::cp866_to_utf8(made);
    std::ofstream(dir / "PERS.LIM") << tools::SchoolSize{}.students << "\r\n";
    harness::HeadlessStation station(std::make_unique<TimingConsole>(), app::Mode::manager,
                                     std::string(ZUL_PROGRAM_DIR) + "/", cp_dir(dir));
    tools::fill_school(station.d, dir.string() + "/", {});
    app::recalc_view();  // the stored grades made right once
  }
  ~School() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  fs::path dir;
};

const School& school() {
  static const School s;
  return s;
}

// A manager's station on the school; its pauses (the recalculation's half second) pass at once.
struct Station {
  Station()
      : station(std::make_unique<TimingConsole>(), app::Mode::manager, std::string(ZUL_PROGRAM_DIR) + "/",
                cp_dir(school().dir)),
        console(*static_cast<TimingConsole*>(station.machine->console.get())) {
    station.runtime.program_path = std::string(ZUL_PROGRAM_DIR) + "/Zul_MAIN.PRG";  // forms beside it
    station.machine->clock = std::make_unique<platform::ManualClock>();
  }
  harness::HeadlessStation station;
  TimingConsole& console;
};

const Key kDown{scan::kDown, true}, kPgDn{scan::kPgDn, true}, kEnd{scan::kEnd, true},
    kRight{scan::kRight, true}, kF2{scan::kF2, true}, kF4{scan::kF4, true}, kF5{scan::kF5, true},
    kEnter{ascii::kEnter, false}, kEsc{ascii::kEsc, false};

// The students list run over the script each iteration (the list's opening timed when asked),
// the time of the timed steps reported.
void in_list(benchmark::State& state, const std::vector<Step>& script, bool time_opening = false) {
  Station s;
  for (auto _ : state) {
    s.console.timed = 0;
    s.console.script.assign(script.begin(), script.end());
    s.console.script.push_back({kEsc});
    if (time_opening) s.console.start();
    app::students_list(app::Mode::manager);
    state.SetIterationTime(s.console.timed);
  }
}

void BM_ListOpened(benchmark::State& st) { in_list(st, {}, true); }
void BM_ReadAfresh(benchmark::State& st) { in_list(st, {{kF2, true}}); }
void BM_Down(benchmark::State& st) { in_list(st, {{kDown, true}}); }
void BM_PageDown(benchmark::State& st) { in_list(st, {{kPgDn, true}}); }
void BM_End(benchmark::State& st) { in_list(st, {{kEnd, true}}); }
void BM_OrderBySubject(benchmark::State& st) { in_list(st, {{kRight, true}}); }
void BM_OrderByGrade(benchmark::State& st) { in_list(st, {{kRight}, {kRight, true}}); }
void BM_SearchLetter(benchmark::State& st) {
  in_list(st, {{Key{static_cast<std::uint16_t>(static_cast<unsigned char>("К"_cp[0])), false}, true}});
}
void BM_SubjectChosen(benchmark::State& st) { in_list(st, {{kF4, true}, {kEnter, true}}); }
void BM_AllSubjects(benchmark::State& st) { in_list(st, {{kF4}, {kEnter}, {kF5, true}}); }
void BM_CardOpened(benchmark::State& st) { in_list(st, {{kDown}, {kEnter, true}, {kEsc}}); }
void BM_CardStored(benchmark::State& st) { in_list(st, {{kDown}, {kEnter}, {kF2, true}}); }

#define SCHOOL_ACTION(name) BENCHMARK(name)->UseManualTime()->Unit(benchmark::kMillisecond)
SCHOOL_ACTION(BM_ListOpened);
SCHOOL_ACTION(BM_ReadAfresh);
SCHOOL_ACTION(BM_Down);
SCHOOL_ACTION(BM_PageDown);
SCHOOL_ACTION(BM_End);
SCHOOL_ACTION(BM_OrderBySubject);
SCHOOL_ACTION(BM_OrderByGrade);
SCHOOL_ACTION(BM_SearchLetter);
SCHOOL_ACTION(BM_SubjectChosen);
SCHOOL_ACTION(BM_AllSubjects);
SCHOOL_ACTION(BM_CardOpened);
SCHOOL_ACTION(BM_CardStored);

void BM_RecalcAllUnchanged(benchmark::State& state) {
  Station s;
  for (auto _ : state) app::recalc_view();
}
BENCHMARK(BM_RecalcAllUnchanged)->Unit(benchmark::kMillisecond);

// Each pass on another grade scale, so that every student's grades change and he is written.
void BM_RecalcAllRewritten(benchmark::State& state) {
  Station s;
  app::Databases& d = s.station.d;
  const app::GradeLookup standard = d.grades;
  app::GradeLookup shifted = standard;
  for (int p = 255; p >= 60; --p) shifted.grade_of[p] = standard.grade_of[p - 60];
  for (int p = 0; p < 60; ++p) shifted.grade_of[p] = 0;
  bool flip = false;
  for (auto _ : state) {
    d.grades = (flip = !flip) ? shifted : standard;
    app::recalc_view();
  }
  d.grades = standard;
  if (flip) app::recalc_view();  // the school's grades as they were
}
BENCHMARK(BM_RecalcAllRewritten)->Unit(benchmark::kMillisecond);

// The manager's start-up on the school to the main menu's first wait for a key (then Esc and
// "Да" end the run, untimed).
void BM_ManagerStartUp(benchmark::State& state) {
  const std::string data_dir = cp_dir(school().dir);
  for (auto _ : state) {
    auto console = std::make_unique<TimingConsole>();
    TimingConsole& c = *console;
    c.script = {{kEsc}, {kEnter}};
    std::unique_ptr<platform::Platform> machine = platform::make_headless_platform(std::move(console));
    ui::ToolkitState machine_state(*machine, 64u << 20);
    machine_state.runtime().program_path = std::string(ZUL_PROGRAM_DIR) + "/Zul_MAIN.PRG";
    machine_state.runtime().file_mode = 0x42;
    c.start();
    const app::ProgramEnd end = app::run_program({"LAMPOR", "*", data_dir});
    if (end.exit_code != 0 || !c.script.empty())
      state.SkipWithError("the program did not reach its main menu");
    // The first wait's time alone: the exit after it is not timed (its keys are not marked).
    state.SetIterationTime(c.timed);
  }
}
BENCHMARK(BM_ManagerStartUp)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
