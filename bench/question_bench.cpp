// Question files at their largest: the index scan of a 500-question file of 1280-byte
// questions, opening it through a valid index, and reading one question (plain and
// shuffled); each for the file in CP866 (argument 0), the same file in UTF-8 (argument 1),
// where its Russian text takes nearly twice the bytes, and in Windows-1251 (argument 2). The
// counters show the bytes taken from the question file per operation.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "app/session.h"
#include "app/shell/program_state.h"
#include "app/testing/question_file.h"
#include "app/testing/question_index.h"
#include "app/testing/question_reader.h"
#include "app/testing/text_encoding.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "support/support_state.h"

namespace {

namespace fs = std::filesystem;

// Russian words to fill a line with `chars` characters of CP866 text.
std::string russian(std::size_t chars) {
  static const std::string words =
      platform::utf8_to_cp866("река течёт через несколько стран Европы и впадает в море ");
  std::string out;
  while (out.size() < chars) out += words;
  out.resize(chars);
  return out;
}

// A question as large as the limits allow, in CP866: 1280 bytes in 16 lines, four variants
// of which two are correct, and continuation lines longer than the 75 characters shown.
std::string full_question(int number) {
  std::string q = "#" + std::to_string(number) +
                  platform::utf8_to_cp866(". Какие из рек текут в Европе?\r\n+ Дунай\r\n") +
                  platform::utf8_to_cp866("- Амазонка\r\n+ Рейн\r\n- Нил\r\n");
  const std::size_t rest = app::kMaxQuestionBytes - q.size();
  for (std::size_t i = 0; i < 11; ++i) q += "  " + russian(rest / 11 - 4 + (i < rest % 11 ? 1 : 0)) + "\r\n";
  return q;
}

// The program's state the reader needs, and the question file in a temporary directory.
struct Bench {
  explicit Bench(const benchmark::State& state) {
    dir = fs::temp_directory_path() / ("zul_question_bench_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    session.data_dir = dir.string() + "/";
    std::string text = platform::utf8_to_cp866("Самый большой файл вопросов\r\n");
    for (int q = 1; q <= app::kMaxQuestions; ++q) text += full_question(q);
    encoding = state.range(0) == 1   ? app::TextEncoding::utf8
               : state.range(0) == 2 ? app::TextEncoding::cp1251
                                     : app::TextEncoding::cp866;
    if (encoding == app::TextEncoding::utf8) text = platform::cp866_to_utf8(text);
    if (encoding == app::TextEncoding::cp1251) text = app::cp866_to_cp1251(text);
    std::ofstream(dir / "big.que", std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    bytes = text.size();
  }
  ~Bench() {
    app::CLOSE_QUESTION_FILE();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  std::string path() const { return session.data_dir + "big"; }
  // The progress clicks of the scans, recorded and dropped.
  void drop_tones() { static_cast<platform::RecordingSpeaker&>(*machine->speaker).played.clear(); }

  std::unique_ptr<platform::Platform> machine = platform::make_headless_platform(nullptr);
  support::SupportState support{{.machine = machine.get(), .memory_bytes = 1u << 20}};
  app::ProgramState program;
  app::Session& session = program.session();
  app::QuestionReader& reader = program.question_reader();
  fs::path dir;
  std::size_t bytes = 0;
  app::TextEncoding encoding = app::TextEncoding::cp866;
};

void BM_BuildIndex(benchmark::State& state) {
  Bench b(state);
  int questions = 0;
  for (auto _ : state) {
    const app::BuiltQuestionIndex built = app::BUILD_QUESTION_INDEX(b.path());
    if (!built.built || built.offsets.encoding != b.encoding)
      state.SkipWithError("index not built as expected");
    questions = built.offsets.count;
    b.drop_tones();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * b.bytes));
  state.counters["questions"] = questions;
  state.counters["file_bytes"] = static_cast<double>(b.bytes);
}
BENCHMARK(BM_BuildIndex)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The first open builds and writes the index; every timed open finds it valid.
void BM_OpenWithValidIndex(benchmark::State& state) {
  Bench b(state);
  if (!app::OPEN_QUESTION_FILE(b.path(), true)) state.SkipWithError("not opened");
  b.drop_tones();
  const std::uint64_t read_before = b.reader.bytes_read();
  for (auto _ : state) {
    if (!app::OPEN_QUESTION_FILE(b.path(), true)) state.SkipWithError("not opened");
  }
  state.counters["que_bytes_per_open"] = benchmark::Counter(
      static_cast<double>(b.reader.bytes_read() - read_before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenWithValidIndex)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void read_questions(benchmark::State& state, bool shuffle) {
  Bench b(state);
  if (!app::OPEN_QUESTION_FILE(b.path(), true)) state.SkipWithError("not opened");
  const std::uint64_t read_before = b.reader.bytes_read();
  int q = 0;
  for (auto _ : state) {
    q = q % app::kMaxQuestions + 1;
    if (!app::READ_QUESTION_SHUFFLED(q, shuffle, app::ReportMode::silent))
      state.SkipWithError("question not read");
  }
  state.counters["que_bytes_per_read"] = benchmark::Counter(
      static_cast<double>(b.reader.bytes_read() - read_before), benchmark::Counter::kAvgIterations);
}
void BM_ReadQuestion(benchmark::State& state) { read_questions(state, false); }
void BM_ReadQuestionShuffled(benchmark::State& state) { read_questions(state, true); }
BENCHMARK(BM_ReadQuestion)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadQuestionShuffled)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
