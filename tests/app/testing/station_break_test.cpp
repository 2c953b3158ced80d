// Ctrl-C at a testing station is its Esc: at the greeting of a test it says "Нет", in a card it
// leaves the card, in the list it asks to confirm the exit. A student's card left that way keeps
// his topic untaken (no result, no protocol), and the next Enter offers the test again.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/app/one_question_fixture.h"

namespace {

using app_test::SlotSpec;

class StationBreak : public app_test::OneQuestionTest {};

TEST_F(StationBreak, CtrlCIsEscapeAndLeavesTheTopicUntaken) {
  const int student = make_data({"ЁЛКИНА"})[0];
  auto& s = h.script();
  s.expect("Выберите студента для тестирования.").press("Enter");
  s.expect("Выберите несданную тему").press("Enter");
  s.expect("Будете сдавать тест ?").interrupt();
  s.expect("Выберите несданную тему").expect_absent("Будете сдавать тест ?").interrupt();
  s.expect("Выберите студента для тестирования.").interrupt();
  s.expect("Подтвердите выход").press("Enter");
  const app::ProgramEnd end = run(args("DUNKEL"));
  EXPECT_FALSE(end.stopped_by_break);
  const SlotSpec slot = stored_slot(student);
  EXPECT_EQ(slot.result, 0);
  EXPECT_EQ(slot.date, 0) << "no test taken";
  EXPECT_FALSE(std::filesystem::exists(protocol(student)));

  s.expect("Выберите студента для тестирования.").press("Enter");
  s.expect("Выберите несданную тему").press("Enter");
  s.expect("Будете сдавать тест ?").press("Right").press("Enter");
  s.expect("Выберите несданную тему").press("Esc");
  s.expect("Выберите студента для тестирования.").press("Esc").expect("Подтвердите выход").press("Enter");
  run(args("DUNKEL"));
}

}  // namespace
