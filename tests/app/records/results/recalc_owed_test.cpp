// A recalculation marks itself as owed (RECALC.FLG) before its first student and clears the
// mark when it has ended: the manager killed half-way through one, some grades rewritten and
// others not, leaves the mark, and the next start-up recalculates every student and clears it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/files.h"
#include "tests/app/one_question_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace data = app_test::records_data;

class RecalcOwed : public app_test::OneQuestionTest {
 protected:
  // Each student's final grade as stored.
  std::vector<std::string> finals() {
    std::vector<std::string> grades;
    with_databases([&](app::Databases& d) {
      for (int p = 1; p <= d.PERS.NUMRECL; ++p) {
        EXPECT_TRUE(db::GET_RECORD(d.PERS, p));
        grades.push_back(data::utf(d.pers_vars.F.get(d.PERS)));
      }
    });
    return grades;
  }
};

// The child: the manager's F7 in the students list, stopped at the question about the second
// student (held by the parent), and kept there until the parent kills it.
TEST_F(RecalcOwed, KillChild) {
  if (!in_child()) GTEST_SKIP() << "started by RecalcOwed tests only";
  auto& s = h.script();
  s.press("Down").press("Down").press("Down").press("Enter");
  s.expect("С п и с о к   с т у д е н т о в (2)").press("F7");
  s.expect("БОРИСОВ").expect("заблокирована");
  s.act([this] {
    std::ofstream(dir() / "halfway") << h.program_dir().string() << '\n' << h.data_dir().string() << '\n';
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  });
  run_on_dir("LAMPOR");
}

TEST_F(RecalcOwed, KilledRecalculationLeavesItsMarkAndIsDoneAtTheNextStart) {
  make_data({});
  // Both students passed the topic; their stored grades are stale ("?").
  std::vector<int> students;
  with_databases([&](app::Databases& d) {
    for (const char* surname : {"АНДРЕЕВ", "БОРИСОВ"})
      students.push_back(data::add_student(d, {surname, "Иван", "", subject_, {{topic_, 100, 300}}, {}, "?"}));
  });
  {
    // The second student's card is open at a testing station.
    platform::File test_flag;
    ASSERT_EQ(test_flag.create((dir() / "test.FLG").string()), 0);
    ASSERT_EQ(test_flag.lock(static_cast<std::uint32_t>(students[1]), 1), 0);
    platform::ChildProcess manager = start_child("RecalcOwed.KillChild");
    ASSERT_TRUE(harness::wait_for_file(dir() / "halfway"));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the file written whole
    manager.kill_at_once();
    std::ifstream left(dir() / "halfway");
    for (std::string p; std::getline(left, p);) fs::remove_all(p);
  }
  EXPECT_TRUE(fs::exists(dir() / "RECALC.FLG"));
  EXPECT_EQ(finals(), (std::vector<std::string>{"Отл", "?"})) << "half updated";

  // The next start: every student recalculated, the mark gone; and F7 run to its end leaves
  // none of its own.
  auto& s = h.script();
  s.press("Down").press("Down").press("Down").press("Enter");
  s.expect("С п и с о к   с т у д е н т о в (2)").press("F7");
  s.press("Esc").press("Esc").expect("Подтвердите выход").press("Enter");
  run_on_dir("LAMPOR");
  EXPECT_FALSE(fs::exists(dir() / "RECALC.FLG"));
  EXPECT_EQ(finals(), (std::vector<std::string>{"Отл", "Отл"}));
}

}  // namespace
