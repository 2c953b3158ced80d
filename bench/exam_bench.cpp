// A whole student's test of 500 questions as large as the limits allow (1280 bytes, 16 lines,
// 14 variants each), answered by letter through a console that times each answer: from the
// key that answers a question to the next question's frame being ready (judging, the
// protocol line written through to the file, reading and shuffling the next question,
// drawing it), and the bytes that frame sends to the terminal. Then the commit of a
// protocol of 500 lines at the end of a test.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "app/databases.h"
#include "app/session.h"
#include "app/shell/open_databases.h"
#include "app/shell/program_state.h"
#include "app/testing/exam.h"
#include "app/testing/protocol.h"
#include "app/testing/question_index.h"
#include "app/testing/question_reader.h"
#include "db/open.h"
#include "db/records.h"
#include "platform/cp866.h"
#include "platform/environment.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "platform/vt_renderer.h"
#include "support/runtime.h"
#include "ui/toolkit_state.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// 1280 bytes in 16 lines: the question's line, 14 variants (the second one correct) and one
// continuation line that fills the rest.
std::string full_question(int number) {
  std::string q = "#" + std::to_string(number) + ". Question text, the longest the limits allow\r\n";
  for (int v = 1; v <= app::kMaxVariants; ++v)
    q += std::string(v == 2 ? "+" : "-") + " variant " + std::to_string(v) + " " + std::string(40, 'v') +
         "\r\n";
  q += "  " + std::string(app::kMaxQuestionBytes - q.size() - 4, 'x') + "\r\n";
  return q;
}

// Answers every question right by its letter and times the way to the next frame.
class AnsweringConsole final : public platform::Console {
 public:
  void present(const platform::TextScreen& screen) override {
    const Clock::time_point ready = Clock::now();
    const platform::Frame frame = platform::Frame::of(screen);
    const std::string bytes = platform::render_frame(shown_ ? &previous_ : nullptr, frame, {});
    if (timing_) {
      processing_ns += std::chrono::duration<double, std::nano>(ready - answered_at_).count();
      frame_bytes += static_cast<double>(bytes.size());
      ++frames;
      timing_ = false;
    }
    previous_ = frame;
    shown_ = true;
  }
  std::optional<platform::Key> wait_key(int) override {
    ++waits_;
    if (waits_ == 1 || answered_ == app::kMaxQuestions) return platform::Key{platform::ascii::kEnter, false};
    ++answered_;
    answered_at_ = Clock::now();
    timing_ = answered_ < app::kMaxQuestions;  // the last answer leads to the result box
    // The letter of the correct variant where the shuffle has put it.
    const app::QuestionLayout& r = app::question_reader().layout();
    int correct = 1;
    for (int v = 1; v <= r.variants; ++v)
      if (r.correct[static_cast<std::size_t>(v)]) correct = v;
    return platform::Key{static_cast<std::uint8_t>(app::variant_letter(correct)), false};
  }
  bool key_waiting() override { return false; }
  void restore() override {}
  void print_after_exit(const std::string&) override {}

  void start_test() { waits_ = answered_ = 0; }
  double processing_ns = 0, frame_bytes = 0;
  long frames = 0;

 private:
  platform::Frame previous_;
  bool shown_ = false, timing_ = false;
  int waits_ = 0, answered_ = 0;
  Clock::time_point answered_at_;
};

struct Bench {
  Bench()
      : machine(platform::make_headless_platform(std::make_unique<AnsweringConsole>())),
        console(static_cast<AnsweringConsole*>(machine->console.get())),
        machine_state(*machine, 16u << 20),
        program({.error_boxes = true}) {
    machine_state.runtime().file_mode = 0x42;

    dir = fs::temp_directory_path() / ("zul_exam_bench_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "prog");
    fs::create_directories(dir / "data");
    for (const auto& e : fs::directory_iterator(ZUL_PROGRAM_DIR))
      if (e.path().extension() == ".DEF") fs::copy_file(e.path(), dir / "prog" / e.path().filename());
    std::ofstream(dir / "prog" / "nazv") << "School\r\n";
    session.program_dir = (dir / "prog").string() + "/";
    session.data_dir = (dir / "data").string() + "/";
    app::open_application_databases(session, program.databases());

    std::string text = "The largest topic\r\n";
    for (int q = 1; q <= app::kMaxQuestions; ++q) text += full_question(q);
    std::ofstream(dir / "data" / "big.que", std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));

    app::Databases& d = program.databases();
    db::CLEAR_RECORD(d.QLS);
    d.qls_vars.SN.put(d.QLS, "The largest topic");
    d.qls_vars.SFN.put(d.QLS, "big");
    d.qls_vars.SQ.put(d.QLS, app::kMaxQuestions);
    db::APPEND_RECORD(d.QLS);
    topic_position = d.QLS.NOWrecL;
    db::CLEAR_RECORD(d.PERS);
    d.pers_vars.P3.put(d.PERS, "STUDENT");
    d.pers_vars.P4.put(d.PERS, "Name");
    db::CLEAR_RECORD(d.KAT);
    db::CLEAR_RECORD(d.TMK);
    d.tmk_vars.MKH.put(d.TMK, 1);  // a weighted topic without feedback: no boxes between questions
  }
  ~Bench() {
    db::CLOSE_ALL();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  std::unique_ptr<platform::Platform> machine;
  AnsweringConsole* console;
  ui::ToolkitState machine_state;
  app::ProgramState program;
  app::Session& session = program.session();
  fs::path dir;
  int topic_position = 0;
};

// A protocol of 500 question lines, written through to the file.
void write_protocol(app::Protocol& p, const std::string& name) {
  p.create(name);
  for (int k = 1; k <= app::kMaxQuestions; ++k) p.line(app::protocol_question_line(k, k, "+", "2"));
}

// One iteration is a whole test of 500 questions; the counters are per question.
void BM_AnswerToNextFrame(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    b.console->start_test();
    std::int16_t result = 0;
    app::TAKE_TEST(1, static_cast<std::uint16_t>(b.topic_position), 0, result);
    if (result != 100) {
      std::string rows;
      for (int y = 1; y <= platform::TextScreen::kRows; ++y) rows += b.machine->screen.text(y) + "\n";
      fprintf(stderr, "result %d\n%s\n", result, platform::cp866_to_utf8(rows).c_str());
      state.SkipWithError("the test did not run to its end");
    }
  }
  const double frames = static_cast<double>(b.console->frames);
  state.counters["us_per_question"] = b.console->processing_ns / frames / 1000.0;
  state.counters["frame_bytes"] = b.console->frame_bytes / frames;
  state.counters["questions"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AnswerToNextFrame)->Unit(benchmark::kMillisecond);

// The end of a test of 500 questions: its protocol written line by line, then committed.
void BM_ProtocolOf500WithCommit(benchmark::State& state) {
  Bench b;
  const std::string name = b.session.data_dir + "0001-01.PRT";
  for (auto _ : state) {
    app::Protocol p;
    write_protocol(p, name);
    p.finish();
  }
}
BENCHMARK(BM_ProtocolOf500WithCommit)->Unit(benchmark::kMillisecond);

// The commit alone, as the end of every test pays it.
void BM_ProtocolCommit(benchmark::State& state) {
  Bench b;
  const std::string name = b.session.data_dir + "0001-01.PRT";
  for (auto _ : state) {
    state.PauseTiming();
    app::Protocol p;
    write_protocol(p, name);
    state.ResumeTiming();
    p.finish();
  }
}
BENCHMARK(BM_ProtocolCommit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
