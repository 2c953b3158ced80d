// The road of one test on a real terminal: on the demonstration data, a student at a
// testing station (teststart) opens his card, takes a test on a topic of his subject and
// leaves; the manager (mgrstart) then finds his result and protocol on the student's card.
#include <gtest/gtest.h>

#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

using tmux_test::quote;
using tmux_test::wait_until;

const std::string kProgramDir = ZUL_PROGRAM_DIR;

class StudentsE2E : public TmuxTest {
 protected:
  void SetUp() override {
    TmuxTest::SetUp();
    if (IsSkipped()) return;
    const fs::path maker = fs::path(ZUL_BINARY_DIR) / "tools" / "demo_data";
    const fs::path sources = fs::path(ZUL_FIXTURES_DIR).parent_path().parent_path() / "data" / "demo";
    if (!fs::exists(maker)) GTEST_SKIP() << "the demo data maker is not built";
    data_ = dir_ / "data";
    const std::string make = quote(maker.string()) + " " + quote(sources.string()) + " " +
                             quote(kProgramDir) + " " + quote(data_.string()) + " > /dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
  }
  std::string launcher(const char* which) const {
    return quote((fs::path(kProgramDir) / which).string()) + " " + quote(data_.string());
  }
  bool has_protocol() const {
    for (const auto& e : fs::directory_iterator(data_))
      if (e.path().extension() == ".PRT") return true;
    return false;
  }
  fs::path data_;
};

TEST_F(StudentsE2E, AStudentTakesATestAndTheManagerSeesIt) {
  start("station", launcher("teststart"));
  ASSERT_TRUE(shows("station", "Выберите студента для тестирования.")) << screen("station");
  keys("station", "Enter");
  ASSERT_TRUE(shows("station", "Т Е С Т И Р О В А Н И Е")) << screen("station");
  keys("station", "Enter");
  ASSERT_TRUE(shows("station", "Будете сдавать тест ?")) << screen("station");
  keys("station", "Enter");
  // Every question answered as it is offered (the highlighted variant, an empty typed
  // answer), every box passed, until the result.
  // One key at a time: the next goes once the screen has answered the last.
  ASSERT_TRUE(wait_until(
      [&] {
        const std::string before = screen("station");
        if (before.find("Результат:") != std::string::npos) return true;
        keys("station", "Enter");
        wait_until([&] { return screen("station") != before; }, 1000);
        return false;
      },
      20000))
      << screen("station");
  keys("station", "Enter");
  ASSERT_TRUE(shows("station", "Выберите несданную тему")) << screen("station");
  keys("station", "Escape");
  ASSERT_TRUE(shows("station", "Выберите студента для тестирования.")) << screen("station");
  keys("station", "Escape");
  ASSERT_TRUE(shows("station", "Подтвердите выход")) << screen("station");
  keys("station", "Enter");
  EXPECT_EQ(exit_status("station"), 0) << screen("station");
  EXPECT_TRUE(has_protocol());

  start("manager", launcher("mgrstart"));
  ASSERT_TRUE(shows("manager", "Учащиеся")) << screen("manager");
  keys("manager", "Down Down Down Enter");
  ASSERT_TRUE(shows("manager", "С п и с о к   с т у д е н т о в")) << screen("manager");
  keys("manager", "Enter");
  ASSERT_TRUE(shows("manager", "Р Е Д А К Т И Р О В А Н И Е")) << screen("manager");
  keys("manager", "Tab Tab F5");
  ASSERT_TRUE(shows("manager", "Протокол тестирования")) << screen("manager");
  keys("manager", "Escape Escape");
  ASSERT_TRUE(shows("manager", "С п и с о к   с т у д е н т о в")) << screen("manager");
  keys("manager", "Escape Escape");
  ASSERT_TRUE(shows("manager", "Подтвердите выход")) << screen("manager");
  keys("manager", "Enter");
  EXPECT_EQ(exit_status("manager"), 0) << screen("manager");
}

}  // namespace
}  // namespace e2e
