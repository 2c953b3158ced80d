// What keeping a test resumable costs per answer. Each answer of a student's test writes its
// protocol line through to the file (as before); the resume state adds the protocol's line on
// the disk (fdatasync) and the state's slot written and synced, so that a kill or a power cut
// after the answer keeps it. Rows: the line alone (what a test cost before), the line with
// the protocol synced, and the whole answer as the test stores it now. The files lie in
// ZUL_BENCH_DIR (default: the current directory, a real disk; /tmp may be in memory).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/testing/protocol.h"
#include "app/testing/resume_file.h"
#include "app/testing/resume_state.h"
#include "platform/cp866.h"
#include "support/support_state.h"

namespace {

namespace fs = std::filesystem;

struct Files {
  Files() {
    const char* given = std::getenv("ZUL_BENCH_DIR");
    dir = fs::path(given ? given : ".") / "resume_bench_files";
    fs::create_directories(dir);
    name = platform::utf8_to_cp866(dir.string()) + "/";
  }
  ~Files() { fs::remove_all(dir); }
  support::SupportState support{{.memory_bytes = 1 << 20}};
  fs::path dir;
  std::string name;
};

const std::string kLine = app::protocol_question_line(12, 345, "1/2", "1,3,5");

app::ResumeState state_of(int done) {
  app::ResumeState s;
  s.student = 31, s.topic = 4, s.n = 500, s.range = 500, s.done = done, s.answered = done;
  s.total_seconds = 30'000, s.seconds_left = 20'000, s.last_line = kLine, s.protocol_length = 200;
  s.station = "lab07:pts/3";
  return s;
}

void BM_ProtocolLineOnly(benchmark::State& st) {
  Files f;
  app::Protocol p;
  p.create(f.name + "0001-01.PRT");
  for (auto _ : st) p.line(kLine);
  p.finish();
}
BENCHMARK(BM_ProtocolLineOnly)->Iterations(2000);

void BM_ProtocolLineSynced(benchmark::State& st) {
  Files f;
  app::Protocol p;
  p.create(f.name + "0001-01.PRT");
  for (auto _ : st) {
    p.line(kLine);
    p.commit();
  }
  p.finish();
}
BENCHMARK(BM_ProtocolLineSynced)->Iterations(500);

// An answer as the test stores it: the line, the protocol synced, the state's slot synced.
void BM_AnswerStoredResumable(benchmark::State& st) {
  Files f;
  app::Protocol p;
  p.create(f.name + "0001-01.PRT");
  app::ResumeFile r;
  r.create(f.name + "0001-01.RUN");
  int done = 0;
  for (auto _ : st) {
    p.line(kLine);
    p.commit();
    app::ResumeState s = state_of(++done % 500 + 1);
    s.protocol_length = static_cast<std::uint32_t>(p.length());
    r.write(s);
  }
  if (r.error() != 0 || p.error() != 0) st.SkipWithError("a write was refused");
  p.finish();
}
BENCHMARK(BM_AnswerStoredResumable)->Iterations(500);

// The state's bytes alone, without the disk: encoding one slot.
void BM_EncodeSlot(benchmark::State& st) {
  const app::ResumeState s = state_of(7);
  for (auto _ : st) benchmark::DoNotOptimize(app::encode_slot(s));
}
BENCHMARK(BM_EncodeSlot);

}  // namespace

BENCHMARK_MAIN();
