// The students' records at the size of a large lab: 1,000 students in 20 subjects of 10
// topics each, every student with a result on every topic. RECALC of them all (without its
// half-second pause) with nothing to change and with every student rewritten; a card opened
// (GET_PERS kLoadStudent: locked, read afresh, his subject loaded, his results matched) and
// stored (put_pers: read afresh under the lock, names, grades, slots, the write on the disk);
// one record written with the commit switch off and on; the manager's start-up on those files
// to its first frame (and the confirmed exit after it).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/databases.h"
#include "app/records/results/recalculation.h"
#include "app/records/students/students.h"
#include "app/shell/main_program.h"
#include "app/workstation_flags.h"
#include "db/records.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "support/runtime.h"
#include "tests/harness/headless_station.h"
#include "ui/toolkit_state.h"
#include "bench/silent_console.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSubjects = 20;
constexpr int kTopicsPerSubject = 10;
constexpr int kTopics = 50;  // shared among the subjects
constexpr int kStudents = 1000;

// A directory of its own, removed with everything in it at the end.
struct Scratch {
  Scratch() {
    std::string made;
    platform::make_temporary_directory("zul-records-bench-", made);
    path = platform::cp866_to_utf8(made);
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

// Writes the lab's topics, subjects and students into the station's databases.
void fill(app::Databases& d) {
  for (int t = 1; t <= kTopics; ++t) {
    db::CLEAR_RECORD(d.QLS);
    d.qls_vars.SN.put(d.QLS, "TOPIC " + std::to_string(t));
    d.qls_vars.SFN.put(d.QLS, "T" + std::to_string(t));
    db::APPEND_RECORD(d.QLS);
  }
  for (int k = 0; k < kSubjects; ++k) {
    db::CLEAR_RECORD(d.KAT);
    d.kat_vars.KN.put(d.KAT, "SUBJECT " + std::to_string(k));
    d.kat_vars.KKT.put(d.KAT, kTopicsPerSubject);
    for (int i = 0; i < kTopicsPerSubject; ++i) {
      d.kat_vars.KTC[i].put(d.KAT, (k * 3 + i) % kTopics + 1);
      d.kat_vars.KTH[i].put(d.KAT, 1 + i % 3);
    }
    d.kat_vars.KZN[0].put(d.KAT, "CREDIT");
    d.kat_vars.KZM[0].put(d.KAT, 20);
    d.kat_vars.KZV[0].put(d.KAT, 1);
    d.kat_vars.KVE.put(d.KAT, 2);
    d.kat_vars.KVZ.put(d.KAT, 1);
    db::APPEND_RECORD(d.KAT);
  }
  const app::PersVars& v = d.pers_vars;
  for (int n = 0; n < kStudents; ++n) {
    const int k = n % kSubjects;
    db::CLEAR_RECORD(d.PERS);
    v.P3.put(d.PERS, "STUDENT" + std::to_string(n));
    v.P4.put(d.PERS, "Ivan");
    v.P6.put(d.PERS, "I");
    v.PCK.put(d.PERS, k + 1);
    for (int i = 0; i < kTopicsPerSubject; ++i) {
      v.PTC[i].put(d.PERS, (k * 3 + i) % kTopics + 1);
      v.PTR[i].put(d.PERS, 50 + (n + i * 7) % 51);
      v.PTD[i].put(d.PERS, 0x5000);
    }
    v.PZ[0].put(d.PERS, n % 21);
    db::APPEND_RECORD(d.PERS);
  }
}

// A manager's station (headless) on its files in a scratch directory.
struct Lab {
  Lab() { fill(d); }

  Scratch dir;  // outlives the station, which closes the files in it
  harness::HeadlessStation station{std::make_unique<SilentConsole>(), app::Mode::manager,
                                   std::string(ZUL_PROGRAM_DIR) + "/",
                                   platform::utf8_to_cp866(dir.path.string()) + "/"};
  app::Databases& d = station.d;
};

void BM_RecalcAllUnchanged(benchmark::State& state) {
  Lab lab;
  app::recalc_view();  // the stored grades made right once
  for (auto _ : state) app::recalc_view();
  state.counters["students"] = kStudents;
}
BENCHMARK(BM_RecalcAllUnchanged)->Unit(benchmark::kMillisecond);

// Each pass on another grade scale, so that every student's grades change and he is written.
void BM_RecalcAllRewritten(benchmark::State& state) {
  Lab lab;
  const app::GradeLookup standard = lab.d.grades;
  app::GradeLookup shifted = standard;
  for (int p = 255; p >= 60; --p) shifted.grade_of[p] = standard.grade_of[p - 60];
  for (int p = 0; p < 60; ++p) shifted.grade_of[p] = 0;
  bool flip = false;
  for (auto _ : state) {
    lab.d.grades = (flip = !flip) ? shifted : standard;
    app::recalc_view();
  }
  state.counters["students"] = kStudents;
}
BENCHMARK(BM_RecalcAllRewritten)->Unit(benchmark::kMillisecond);

void BM_OpenCard(benchmark::State& state) {
  Lab lab;
  int n = 0;
  for (auto _ : state) {
    n = n % kStudents + 1;
    if (!app::GET_PERS(n, app::kLoadStudent)) state.SkipWithError("card refused");
    app::UNLOCK_STUDENT();
  }
}
BENCHMARK(BM_OpenCard)->Unit(benchmark::kMicrosecond);

void BM_StoreCard(benchmark::State& state) {
  Lab lab;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    n = n % kStudents + 1;
    if (!app::GET_PERS(n, app::kLoadStudent)) state.SkipWithError("card refused");
    int p = n;
    state.ResumeTiming();
    if (!app::put_pers(p, app::kRewriteStudent)) state.SkipWithError("store refused");
  }
  app::UNLOCK_STUDENT();
}
BENCHMARK(BM_StoreCard)->Unit(benchmark::kMicrosecond);

// One student's record read and written again, with the engine's commit switch off and on
// (on: the record is on the disk when the write returns, as the card and a test's result are
// stored); the difference is the cost of the durable store. Every 30th or so record crosses a
// page of the file and goes through the journal, with its syncs.
void BM_StoreRecord(benchmark::State& state) {
  Lab lab;
  db::DBFILE& pers = lab.d.PERS;
  db::set_commit_switch(pers, state.range(0) != 0);
  int n = 0;
  for (auto _ : state) {
    n = n % kStudents + 1;
    if (!db::GET_RECORD(pers, n) || !db::PUT_RECORD(pers, n)) state.SkipWithError("store refused");
  }
}
BENCHMARK(BM_StoreRecord)->ArgName("commit")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

// A terminal on which the user leaves at once: Esc at the main menu, then Enter on "Да".
class LeavingConsole final : public platform::Console {
 public:
  void present(const platform::TextScreen&) override { ++frames; }
  std::optional<platform::Key> wait_key(int) override {
    return platform::Key{keys++ % 2 == 0 ? platform::ascii::kEsc : platform::ascii::kEnter, false};
  }
  bool key_waiting() override { return false; }
  void restore() override {}
  void print_after_exit(const std::string&) override {}
  int frames = 0, keys = 0;
};

void BM_ManagerStartUp(benchmark::State& state) {
  Lab lab;
  const std::string data_dir = platform::utf8_to_cp866(lab.dir.path.string());
  for (auto _ : state) {
    auto console = std::make_unique<LeavingConsole>();
    const LeavingConsole& seen = *console;
    std::unique_ptr<platform::Platform> machine = platform::make_headless_platform(std::move(console));
    ui::ToolkitState machine_state(*machine, 64u << 20);
    machine_state.runtime().program_path = std::string(ZUL_PROGRAM_DIR) + "/Zul_MAIN.PRG";
    machine_state.runtime().file_mode = 0x42;
    const app::ProgramEnd end = app::run_program({"LAMPOR", "*", data_dir});
    // Two keys: Esc at the main menu and "Да"; an error box would have ended it at one.
    if (end.exit_code != 0 || seen.keys != 2) state.SkipWithError("the program did not reach its main menu");
  }
  state.counters["students"] = kStudents;
}
BENCHMARK(BM_ManagerStartUp)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
