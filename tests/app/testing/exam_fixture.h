// Whole tests headless: the program's state (app/shell/program_state.h, with the error boxes)
// on the harness, the application's databases opened on the harness's directories, a topic
// record over a fixture question file, a student with his subject and topic-in-subject records
// current.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/databases.h"
#include "app/session.h"
#include "app/shell/open_databases.h"
#include "app/shell/program_state.h"
#include "app/testing/exam.h"
#include "app/testing/question_reader.h"
#include "app/testing/time_limit.h"
#include "app/testing/variant_plan.h"
#include "db/open.h"
#include "db/records.h"
#include "help/help_files.h"
#include "platform/cp866.h"
#include "support/runtime.h"
#include "tests/harness/harness.h"

namespace take_test {

namespace fs = std::filesystem;

inline std::string cp(std::string_view utf8) { return platform::utf8_to_cp866(utf8); }
inline std::string utf(std::string_view cp866) { return platform::cp866_to_utf8(cp866); }
inline fs::path fixture(const std::string& name) { return fs::path(ZUL_FIXTURES_DIR) / "exam" / name; }
inline std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Topic {
  std::string name = "Три вопроса";
  std::string file = "three";
  int questions = 3;        // SQ
  double minutes = 1.0;     // SMQ
  int minimum_percent = 0;  // SMP
};

class TakeTestBase : public ::testing::Test {
 protected:
  TakeTestBase() {
    h.runtime().file_mode = 0x42;
    h.runtime().program_path = cp((h.program_dir() / "Zul_MAIN.PRG").string());
    for (const auto& e : fs::directory_iterator(ZUL_PROGRAM_DIR))
      if (e.path().extension() == ".DEF" || e.path().extension() == ".TBL" || e.path().stem() == "help-ats")
        fs::copy_file(e.path(), h.program_dir() / e.path().filename());
    std::ofstream(h.program_dir() / "nazv") << "School\r\n";
    session_.program_dir = cp(h.program_dir().string()) + "/";
    session_.data_dir = cp(h.data_dir().string()) + "/";
    help::ADD_HLP_FILE(session_.program_dir + "help-ats");
    app::open_application_databases(session_, d_);
    h.toolkit().CLEAR_ON_TYPE = true;  // as the start-up sets them
    h.toolkit().STAY_IN_FIELD = true;
  }
  ~TakeTestBase() override { db::CLOSE_ALL(); }

  // The topic's record (its question file copied from the fixtures); returns its position.
  int add_topic(const Topic& t) {
    if (fs::exists(fixture(t.file + ".que")))
      fs::copy_file(fixture(t.file + ".que"), fs::path(utf(session_.data_dir)) / (t.file + ".que"),
                    fs::copy_options::overwrite_existing);
    db::CLEAR_RECORD(d_.QLS);
    d_.qls_vars.SN.put(d_.QLS, cp(t.name));
    d_.qls_vars.SFN.put(d_.QLS, t.file);
    d_.qls_vars.SQ.put(d_.QLS, t.questions);
    d_.qls_vars.SMQ.put(d_.QLS, t.minutes);
    d_.qls_vars.SMP.put(d_.QLS, t.minimum_percent);
    EXPECT_TRUE(db::APPEND_RECORD(d_.QLS));
    topic_code_ = static_cast<int>(d_.QLS.HREC);
    return d_.QLS.NOWrecL;
  }

  // The current student "ИВАНОВ Иван Петрович" (ИП), his subject with the feedback option
  // and the topic's weight in it.
  void set_student(int weight = 0, const std::string& feedback = "") {
    db::CLEAR_RECORD(d_.PERS);
    d_.pers_vars.P3.put(d_.PERS, cp("ИВАНОВ"));
    d_.pers_vars.P4.put(d_.PERS, cp("Иван"));
    d_.pers_vars.P5.put(d_.PERS, cp("Петрович"));
    d_.pers_vars.P6.put(d_.PERS, cp("ИП"));
    db::CLEAR_RECORD(d_.KAT);
    d_.kat_vars.KFB.put(d_.KAT, feedback);
    db::CLEAR_RECORD(d_.TMK);
    d_.tmk_vars.MKH.put(d_.TMK, weight);
  }

  // Moves the clock on to where a student's test draws variant 0 (variants in file order),
  // and returns the order of its questions.
  std::vector<std::uint16_t> clock_at_variant_zero(int n, int range) {
    for (;;) {
      support::RandomGenerator g;
      g.seed_from_clock(h.clock());
      if (app::draw_variant(g) == 0) return app::variant_order(0, n, range, g);
      h.clock().advance_ms(10);
    }
  }

  int take(int student, int position, int wanted = 0) {
    std::int16_t result = -2;
    app::TAKE_TEST(static_cast<std::uint16_t>(student), static_cast<std::uint16_t>(position),
                   static_cast<std::uint16_t>(wanted), result);
    return result;
  }

  fs::path protocol(int student) const {
    char name[32];
    std::snprintf(name, sizeof name, "%04d-%02d.PRT", student, topic_code_);
    return fs::path(utf(session_.data_dir)) / name;
  }
  std::vector<std::string> protocol_lines(int student) const {
    std::vector<std::string> lines;
    const std::string bytes = read_bytes(protocol(student));
    std::size_t at = 0;
    while (at < bytes.size()) {
      const std::size_t end = bytes.find("\r\n", at);
      if (end == std::string::npos) {
        lines.push_back(utf(bytes.substr(at)) + "<no line end>");
        break;
      }
      lines.push_back(utf(bytes.substr(at, end - at)));
      at = end + 2;
    }
    return lines;
  }

  harness::Harness h;
  app::ProgramState program_{{.error_boxes = true}};
  app::Session& session_ = program_.session();
  app::Databases& d_ = program_.databases();
  app::QuestionReader& reader_ = program_.question_reader();
  app::TestClock& clock_ = program_.test_clock();
  int topic_code_ = 0;
};

}  // namespace take_test
