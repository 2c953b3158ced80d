// The students' records at the size of a large lab: 1,000 students in 20 subjects of 10
// topics each, every student with a result on every topic. RECALC of them all (without its
// half-second pause) with nothing to change and with every student rewritten; a card opened
// (GET_PERS mode 1: locked, read afresh, his subject loaded, his results matched) and stored
// (put_pers: read afresh under the lock, names, grades, slots, the write).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/databases.h"
#include "app/records/list_position.h"
#include "app/records/recalc.h"
#include "app/records/students.h"
#include "app/session.h"
#include "app/shell/open_databases.h"
#include "app/workstation_flags.h"
#include "db/open.h"
#include "db/records.h"
#include "db/registry.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "support/memory.h"
#include "support/runtime.h"
#include "ui/toolkit.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSubjects = 20;
constexpr int kTopicsPerSubject = 10;
constexpr int kTopics = 50;  // shared among the subjects
constexpr int kStudents = 1000;

// A console nobody types on (nothing in the measured work asks).
class SilentConsole final : public platform::Console {
 public:
  void present(const platform::TextScreen&) override {}
  std::optional<platform::Key> wait_key(int) override { return platform::Key{platform::ascii::kEsc, false}; }
  bool key_waiting() override { return false; }
  void restore() override {}
  void print_after_exit(const std::string&) override {}
};

// The process-wide objects of a manager's station and its files in a scratch directory.
struct Lab {
  Lab() {
    machine.console = std::make_unique<SilentConsole>();
    machine.clock = std::make_unique<platform::ManualClock>();
    machine.speaker = std::make_unique<platform::RecordingSpeaker>();
    machine.printer = std::make_unique<platform::CapturePrinter>();
    machine.environment = std::make_unique<platform::MapEnvironment>();
    platform_scope = std::make_unique<platform::PlatformScope>(machine);
    toolkit = std::make_unique<ui::Toolkit>(machine, memory);
    toolkit_scope = std::make_unique<ui::ToolkitScope>(*toolkit);
    runtime.file_mode = 0x42;
    std::string made;
    platform::make_temporary_directory("zul-records-bench-", made);
    dir = platform::cp866_to_utf8(made);
    s.program_dir = std::string(ZUL_PROGRAM_DIR) + "/";
    s.data_dir = made + "/";
    app::open_flag_file(s.test_flag, s.data_dir, app::kTestFlagName);
    app::open_application_databases(s, d);
    fill();
  }
  ~Lab() {
    db::CLOSE_ALL();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  void fill() {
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

  platform::Platform machine;
  std::unique_ptr<platform::PlatformScope> platform_scope;
  support::MemoryBudget memory{64u << 20};
  support::MemoryScope memory_scope{memory};
  std::unique_ptr<ui::Toolkit> toolkit;
  std::unique_ptr<ui::ToolkitScope> toolkit_scope;
  support::Runtime runtime;
  support::RuntimeScope runtime_scope{runtime};
  app::Session s;
  app::SessionScope session_scope{s};
  db::Registry registry;
  db::RegistryScope registry_scope{registry};
  app::Databases d;
  app::DatabasesScope databases_scope{d};
  fs::path dir;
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
    if (!app::GET_PERS(n, 1)) state.SkipWithError("card refused");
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
    if (!app::GET_PERS(n, 1)) state.SkipWithError("card refused");
    int p = n;
    state.ResumeTiming();
    if (!app::put_pers(p, 1)) state.SkipWithError("store refused");
  }
  app::UNLOCK_STUDENT();
}
BENCHMARK(BM_StoreCard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
