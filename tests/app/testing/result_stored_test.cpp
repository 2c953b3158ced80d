// A test's result is stored, on the disk, before the box "Конец опроса" shows it: a testing
// station killed while that box waits for its key, or whose power is cut there, keeps the
// result, its date and the grades the student has seen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/power_cut.h"
#include "support/dates.h"
#include "tests/app/one_question_fixture.h"

namespace {

namespace fs = std::filesystem;
using app_test::SlotSpec;

class ResultStored : public app_test::OneQuestionTest {
 protected:
  // A testing station's keys up to the result box: his name, the topic, the greeting, the
  // right answer.
  void up_to_the_result_box() {
    auto& s = h.script();
    s.expect("Выберите студента для тестирования.").press("Enter");
    s.expect("Выберите несданную тему").press("Enter");
    s.expect("Будете сдавать тест ?").press("Enter");
    s.expect("Самая длинная река России.").type("Лена").press("Enter");
    s.expect("Конец опроса.").expect("Результат: 100%");
  }
  // The student's record: the result on the topic, of today, and the grades of it.
  void expect_result_kept(int student) {
    EXPECT_EQ(stored_slot(student), (SlotSpec{topic_, 100, support::TODAY(h.clock())}));
    with_databases([&](app::Databases& d) {
      ASSERT_TRUE(db::GET_RECORD(d.PERS, app_test::records_data::position_of(d.PERS, student)));
      EXPECT_EQ(app_test::records_data::utf(d.pers_vars.F.get(d.PERS)), "Отл");
    });
    std::ifstream in(protocol(student), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_TRUE(bytes.ends_with(cp("Результат: 100%") + "\r\n")) << platform::cp866_to_utf8(bytes);
  }
};

// The child: a station on the parent's directory that stops at the result box and stays there
// until the parent kills it (its own directories named in the file that says it is there).
TEST_F(ResultStored, KillChild) {
  if (!in_child()) GTEST_SKIP() << "started by KillWhileTheResultIsShownKeepsIt only";
  up_to_the_result_box();
  h.script().act([this] {
    std::ofstream(dir() / "at-the-box") << h.program_dir().string() << '\n' << h.data_dir().string() << '\n';
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  });
  run_on_dir("DUNKEL");
}

TEST_F(ResultStored, KillWhileTheResultIsShownKeepsIt) {
  const int student = make_data({"ИВАНОВ"})[0];
  platform::ChildProcess child = start_child("ResultStored.KillChild");
  ASSERT_TRUE(harness::wait_for_file(dir() / "at-the-box"));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the file written whole
  child.kill_at_once();
  std::ifstream left(dir() / "at-the-box");
  for (std::string p; std::getline(left, p);) fs::remove_all(p);
  expect_result_kept(student);
}

// The power goes off while the box stands, and the disk keeps only what was synced.
TEST_F(ResultStored, PowerCutWhileTheResultIsShownKeepsIt) {
  const int student = make_data({"ИВАНОВ"})[0];
  platform::PowerCut power;
  {
    const platform::PowerCutScope scope(power);
    up_to_the_result_box();
    auto& s = h.script();
    s.act([&power] { power.cut(platform::PowerCut::Lost::all); }).press("Enter");
    s.press("Esc").press("Esc").expect("Подтвердите выход").press("Enter");
    run(args("DUNKEL"));
  }
  expect_result_kept(student);
}

}  // namespace
