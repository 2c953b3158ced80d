// The item analysis of a topic with 1,000 protocols: every protocol file of the topic found in
// the data directory, read, replayed on the question file (30 questions of 5 variants, each
// test 20 of them at its own variant, the variants shuffled), and the figures computed; the
// question file's shape read too, as the screen does it each time.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "app/databases.h"
#include "app/records/results/topic_analysis.h"
#include "app/session.h"
#include "app/shell/open_databases.h"
#include "app/shell/program_state.h"
#include "app/testing/protocol.h"
#include "app/testing/question_draw.h"
#include "app/testing/scoring.h"
#include "db/open.h"
#include "db/records.h"
#include "platform/platform.h"
#include "support/random_draw.h"
#include "ui/toolkit_state.h"
#include "bench/silent_console.h"

namespace {

namespace fs = std::filesystem;

constexpr int kQuestions = 30, kAsked = 20, kVariants = 5, kProtocols = 1000;

struct Bench {
  Bench()
      : machine(platform::make_headless_platform(std::make_unique<SilentConsole>())),
        machine_state(*machine, 16u << 20),
        program({.error_boxes = true}) {
    machine_state.runtime().file_mode = 0x42;
    dir = fs::temp_directory_path() / ("zul_analysis_bench_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "prog");
    fs::create_directories(dir / "data");
    for (const auto& e : fs::directory_iterator(ZUL_PROGRAM_DIR))
      if (e.path().extension() == ".DEF") fs::copy_file(e.path(), dir / "prog" / e.path().filename());
    session.program_dir = (dir / "prog").string() + "/";
    session.data_dir = (dir / "data").string() + "/";
    app::open_application_databases(session, program.databases());

    // Question q: variant (q mod 5) + 1 correct.
    std::string text = "Topic\r\n";
    for (int q = 1; q <= kQuestions; ++q) {
      text += "#" + std::to_string(q) + ". Question\r\n";
      for (int v = 1; v <= kVariants; ++v)
        text += std::string(v == q % kVariants + 1 ? "+" : "-") + " variant " + std::to_string(v) + "\r\n";
    }
    std::ofstream(dir / "data" / "topic.que", std::ios::binary) << text;
    app::Databases& d = program.databases();
    db::CLEAR_RECORD(d.QLS);
    d.qls_vars.SN.put(d.QLS, "Topic");
    d.qls_vars.SFN.put(d.QLS, "topic");
    d.qls_vars.SQ.put(d.QLS, kQuestions);
    db::APPEND_RECORD(d.QLS);
    position = d.QLS.NOWrecL;
    const int code = static_cast<int>(d.QLS.HREC);
    std::mt19937 answers(7);
    for (int student = 1; student <= kProtocols; ++student) write_protocol(student, code, answers);
  }
  ~Bench() {
    db::CLOSE_ALL();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  // A test as the program asks it: the draw of its variant, each question's shuffle, one
  // marked variant chosen at random (the right one more often), judged as the test judges.
  void write_protocol(int student, int topic, std::mt19937& answers) {
    const auto variant = static_cast<std::uint8_t>(student % 255 + 1);
    support::RandomGenerator gen;
    const app::QuestionDraw draw = app::variant_draw(variant, kAsked, kQuestions, gen);
    std::ofstream out(app::protocol_file_name(session.data_dir, student, topic), std::ios::binary);
    out << "STUDENT " << student << "\r\nTopic\r\n" << app::protocol_variant_line(variant, kAsked, "") << "\r\n\r\n";
    int right = 0;
    for (int k = 1; k <= kAsked; ++k) {
      const int q = draw.order[static_cast<std::size_t>(k - 1)];
      const std::vector<std::uint16_t> order = support::NRS(kVariants, kVariants, gen);
      std::array<bool, kVariants> marks{}, correct{};
      for (int p = 0; p < kVariants; ++p) correct[static_cast<std::size_t>(p)] = order[static_cast<std::size_t>(p)] == q % kVariants + 1;
      int shown = static_cast<int>(answers() % kVariants);
      if (answers() % 2 == 0)
        for (int p = 0; p < kVariants; ++p)
          if (correct[static_cast<std::size_t>(p)]) shown = p;
      marks[static_cast<std::size_t>(shown)] = true;
      const app::Outcome o = app::judge_choice(marks, correct);
      if (o.verdict == app::Verdict::right) ++right;
      out << app::protocol_question_line(k, q, o.mark(), app::marked_variants_text(marks)) << "\r\n";
    }
    out << app::result_text(right * 100 / kAsked) << "\r\n";
  }

  std::unique_ptr<platform::Platform> machine;
  ui::ToolkitState machine_state;
  app::ProgramState program;
  app::Session& session = program.session();
  fs::path dir;
  int position = 0;
};

void BM_AnalysisOf1000Protocols(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    const app::TopicAnalysis a = app::ANALYSE_TOPIC(b.position, 0);
    if (a.figures.tests != kProtocols || a.figures.replayed_whole != kProtocols)
      state.SkipWithError("not every protocol was analysed and replayed");
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_AnalysisOf1000Protocols)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
