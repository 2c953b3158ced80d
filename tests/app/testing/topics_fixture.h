// The question bank's screens headless: the test fixture of TAKE_TEST (databases, reader,
// clock, help, boxes), a recalculation installed in the session that counts its runs, and
// helpers for topic records and the data directory's files.
#pragma once

#include <filesystem>
#include <string>

#include "db/records.h"
#include "support/strings.h"
#include "tests/app/testing/exam_fixture.h"

namespace topics_test {

using namespace take_test;
using Script = harness::ScriptedConsole;

class TopicsTest : public TakeTestBase {
 protected:
  TopicsTest() {
    session_.recalculation = false;  // the standard scale of the empty "OC" set it
    session_.recalculate_results = [this] {
      ++recalculations_;
      session_.recalculation = false;
    };
  }

  fs::path data_file(const std::string& name) const { return fs::path(utf(session_.data_dir)) / name; }
  void copy_question_fixture(const std::string& name) {
    fs::copy_file(fs::path(ZUL_FIXTURES_DIR) / "questions" / name, data_file(name),
                  fs::copy_options::overwrite_existing);
  }
  // The topic record at a list position, as its fields read.
  struct Row {
    std::string name, file;
    int questions = 0;
    double minutes = 0;
    int minimum = 0;
  };
  Row row(int position) {
    EXPECT_TRUE(db::GET_RECORD(d_.QLS, position));
    return {utf(support::trimmed(d_.qls_vars.SN.get(d_.QLS))), d_.qls_vars.SFN.get(d_.QLS),
            d_.qls_vars.SQ.get(d_.QLS), d_.qls_vars.SMQ.get(d_.QLS), d_.qls_vars.SMP.get(d_.QLS)};
  }

  int recalculations_ = 0;
};

}  // namespace topics_test
