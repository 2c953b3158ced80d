// Question files at their largest: the index scan of a 500-question file of 1280-byte
// questions, opening it through a valid index, and reading one question (plain and
// shuffled). The counters show the bytes taken from the question file per operation.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "app/testing/question_file.h"
#include "app/testing/question_index.h"
#include "app/testing/question_reader.h"
#include "app/session.h"
#include "platform/platform.h"
#include "support/memory.h"
#include "support/runtime.h"

namespace {

namespace fs = std::filesystem;

// A question as large as the limits allow: 1280 bytes in 16 lines, four variants of which
// two are correct, and continuation lines longer than the 75 characters shown.
std::string full_question(int number) {
  std::string q = "#" + std::to_string(number) + ". Question text\r\n+ first\r\n- second\r\n+ third\r\n- fourth\r\n";
  const std::size_t rest = app::kMaxQuestionBytes - q.size();
  for (std::size_t i = 0; i < 11; ++i) q += "  " + std::string(rest / 11 - 4 + (i < rest % 11 ? 1 : 0), 'x') + "\r\n";
  return q;
}

// The process-wide objects the reader needs, and the question file in a temporary directory.
struct Bench {
  Bench() : runtime_scope(runtime), memory(1u << 20), memory_scope(memory) {
    machine.speaker = std::make_unique<platform::RecordingSpeaker>();
    platform_scope = std::make_unique<platform::PlatformScope>(machine);
    dir = fs::temp_directory_path() / ("zul_question_bench_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    session.data_dir = dir.string() + "/";
    session_scope = std::make_unique<app::SessionScope>(session);
    reader = std::make_unique<app::QuestionReader>();
    reader_scope = std::make_unique<app::QuestionReaderScope>(*reader);
    std::string text = "The largest question file\r\n";
    for (int q = 1; q <= app::kMaxQuestions; ++q) text += full_question(q);
    std::ofstream(dir / "big.que", std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    bytes = text.size();
  }
  ~Bench() {
    app::CLOSE_QUESTION_FILE();
    reader_scope.reset();
    reader.reset();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  std::string path() const { return session.data_dir + "big"; }
  // The progress clicks of the scans, recorded and dropped.
  void drop_tones() { static_cast<platform::RecordingSpeaker&>(*machine.speaker).played.clear(); }

  support::Runtime runtime;
  support::RuntimeScope runtime_scope;
  support::MemoryBudget memory;
  support::MemoryScope memory_scope;
  platform::Platform machine;
  std::unique_ptr<platform::PlatformScope> platform_scope;
  app::Session session;
  std::unique_ptr<app::SessionScope> session_scope;
  std::unique_ptr<app::QuestionReader> reader;
  std::unique_ptr<app::QuestionReaderScope> reader_scope;
  fs::path dir;
  std::size_t bytes = 0;
};

void BM_BuildIndex(benchmark::State& state) {
  Bench b;
  int questions = 0;
  for (auto _ : state) {
    const app::BuiltQuestionIndex built = app::BUILD_QUESTION_INDEX(b.path());
    if (!built.built) state.SkipWithError("index not built");
    questions = built.offsets.count;
    b.drop_tones();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * b.bytes));
  state.counters["questions"] = questions;
  state.counters["file_bytes"] = static_cast<double>(b.bytes);
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);

// The first open builds and writes the index; every timed open finds it valid.
void BM_OpenWithValidIndex(benchmark::State& state) {
  Bench b;
  if (!app::OPEN_QUESTION_FILE(b.path(), true)) state.SkipWithError("not opened");
  b.drop_tones();
  b.reader->question_bytes_read = 0;
  for (auto _ : state) {
    if (!app::OPEN_QUESTION_FILE(b.path(), true)) state.SkipWithError("not opened");
  }
  state.counters["que_bytes_per_open"] =
      benchmark::Counter(static_cast<double>(b.reader->question_bytes_read), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenWithValidIndex)->Unit(benchmark::kMicrosecond);

void read_questions(benchmark::State& state, bool shuffle) {
  Bench b;
  if (!app::OPEN_QUESTION_FILE(b.path(), true)) state.SkipWithError("not opened");
  b.reader->question_bytes_read = 0;
  int q = 0;
  for (auto _ : state) {
    q = q % app::kMaxQuestions + 1;
    if (!app::READ_QUESTION_SHUFFLED(q, shuffle, app::ReportMode::silent)) state.SkipWithError("question not read");
  }
  state.counters["que_bytes_per_read"] =
      benchmark::Counter(static_cast<double>(b.reader->question_bytes_read), benchmark::Counter::kAvgIterations);
}
void BM_ReadQuestion(benchmark::State& state) { read_questions(state, false); }
void BM_ReadQuestionShuffled(benchmark::State& state) { read_questions(state, true); }
BENCHMARK(BM_ReadQuestion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadQuestionShuffled)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
