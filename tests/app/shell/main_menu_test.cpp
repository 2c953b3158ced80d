// The manager's main menu, whole, on the headless harness.
#include <gtest/gtest.h>

#include "app/session.h"
#include "app/shell/main_menu.h"
#include "app/shell/program_state.h"
#include "support/numbers.h"
#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

constexpr const char* kConfirmExit = "Подтвердите выход";
constexpr const char* kTitle = "\"ЗОРНАВИТЕЛЬ\" V1.0";

// The menu's items stand from row 8 at column 34 (frame at row 7, column 32).
constexpr int kFirstItemRow = 8;
constexpr int kItemColumn = 34;

class MainMenuTest : public AppTest {
 protected:
  // Down to item n (from item 1).
  void go_to(int n) {
    for (int i = 1; i < n; ++i) h.script().press("Down");
  }
  // Ends the run: Esc, then "Да".
  void leave() { h.script().press("Esc").expect(kConfirmExit).press("Enter"); }
};

TEST_F(MainMenuTest, ScreenHasSpacedTitlesItemsAndKeyBar) {
  h.script()
      .expect_at(1, 22, "\" З О Р Н А В И Т Е Л Ь \"   V 1 . 0")
      .expect_at(3, 28, "Г Л А В Н О Е   М Е Н Ю")
      .expect_at(kFirstItemRow, kItemColumn, "Темы")
      .expect_at(kFirstItemRow + 5, kItemColumn, "Выход")
      .expect_at(25, 1, "1Помощь 2        3        4        5        6        7        8        9Выход");
  leave();
  run(args("LAMPOR"));
}

// Every way back to the menu: the menu opens again on the item it was on, which Enter then
// opens again.
struct ReturnCase {
  const char* name;
  int item;
  std::vector<const char*> keys;  // what is done on the item
  const char* shown;              // what the first of them shows
};

constexpr int kSubjectsItem = 3, kStudentsItem = 4;
constexpr const char* kSubjectsTitle = "С П И С О К   П Р Е Д М Е Т О В   Э К З А М Е Н О В";
constexpr const char* kStudentsTitle = "С п и с о к   с т у д е н т о в (0)";

// What Enter on item n shows: the topics list, the grade scale, the subjects list, the
// students list, or the exit question (each left with Esc).
std::string enter_shows(int n) {
  if (n == 1) return "С п и с о к   у с т а н о в л е н н ы х   т е м : 0";
  if (n == 2) return "Т А Б Л И Ц А   Н А З Н А Ч Е Н И Я   О Ц Е Н О К";
  if (n == kSubjectsItem) return kSubjectsTitle;
  if (n == kStudentsItem) return kStudentsTitle;
  return kConfirmExit;
}

class ReturnTest : public MainMenuTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnTest, MenuReopensOnTheSameItem) {
  const ReturnCase& c = GetParam();
  go_to(c.item);
  for (std::size_t i = 0; i < c.keys.size(); ++i) {
    h.script().press(c.keys[i]);
    if (i == 0) h.script().expect(c.shown);
  }
  h.script()
      .expect_at(kFirstItemRow, kItemColumn, "Темы")
      .press("Enter")
      .expect(enter_shows(c.item))
      .press("Esc");
  leave();
  run(args("LAMPOR"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ReturnTest,
    ::testing::Values(
        ReturnCase{"StudentsList", 4, {"Enter", "Esc"}, kStudentsTitle},
        ReturnCase{"SubjectsList", 3, {"Enter", "Esc"}, kSubjectsTitle},
        ReturnCase{"TopicsList", 1, {"Enter", "Esc"}, "С п и с о к   у с т а н о в л е н н ы х   т е м : 0"},
        ReturnCase{"GradeScale", 2, {"Enter", "F9"}, "Т А Б Л И Ц А   Н А З Н А Ч Е Н И Я   О Ц Е Н О К"},
        ReturnCase{"EscThenNo", 3, {"Esc", "Right", "Enter"}, kConfirmExit},
        ReturnCase{"F9ThenEsc", 4, {"F9", "Esc"}, kConfirmExit},
        ReturnCase{"MemoryBox", 2, {"Alt-M", "Space"}, "Память"},
        ReturnCase{"Help", 3, {"F1", "F9"}, "Главное меню - рабочее место преподавателя"},
        ReturnCase{"ExitItemThenNo", 6, {"Enter", "Right", "Enter"}, kConfirmExit}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, ADamagedHelpFileIsToldAtF1AndTheProgramGoesOn) {
  // The help text cut short after start-up found it: the article lies outside the file.
  fs::resize_file(h.program_dir() / "help-ats.txt", 10);
  h.script().press("F1").expect("ПРЕДУПРЕЖДЕНИЕ").expect("вне файла").press("Enter");
  h.script().expect_at(kFirstItemRow, kItemColumn, "Темы");
  leave();
  EXPECT_EQ(run(args("LAMPOR")).exit_code, 0);
  EXPECT_EQ(h.script().steps_left(), 0u);
}

TEST_F(MainMenuTest, ExitItemConfirmedEndsTheProgram) {
  go_to(6);
  h.script().press("Enter").expect(kConfirmExit).press("Enter");
  const app::ProgramEnd end = run(args("LAMPOR"));
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_EQ(count_of(after_exit(), kTitle), 1) << after_exit();
}

// The grade scale left after a change runs the recalculation of all results that the shell
// installed (its pause of half a second shows on the hand-moved clock); left unchanged, none.
TEST_F(MainMenuTest, GradeScaleChangedRecalculatesTheResultsWhenLeft) {
  leave();
  run(args("LAMPOR"));  // the first start installs the standard scale and recalculates
  std::int64_t elapsed[2] = {};
  for (const bool change : {false, true}) {
    const std::int64_t start = h.clock().monotonic_ms();
    go_to(2);
    h.script().press("Enter").expect("Т А Б Л И Ц А");
    if (change) h.script().press("F7");
    h.script().press("Esc").expect_at(kFirstItemRow + 1, kItemColumn, "Оценки");
    leave();
    run(args("LAMPOR"));
    elapsed[change] = h.clock().monotonic_ms() - start;
  }
  EXPECT_EQ(elapsed[1] - elapsed[0], 500);
}

// The memory box on its own: the figures of the budget, each at least 6 wide and labelled
// with what it is, one under the other.
TEST(MemoryBox, ShowsFreeBytesAndLargestBlockThenRestoresTheScreen) {
  harness::Harness h({.memory_bytes = 90'000});
  const app::ProgramState program;
  h.screen().put_text(33, 12, "underneath", 0x07);
  const std::string figure =
      platform::cp866_to_utf8(support::LONG_STR_W(static_cast<std::int32_t>(h.memory().mem_avail()), 6));
  ASSERT_EQ(figure.size(), 6u);
  h.script()
      .expect("Память")
      .expect_at(11, 20, "Свободно памяти, байт:           " + figure)
      .expect_at(12, 20, "Наибольший свободный блок, байт: " + figure)
      .expect_absent("underneath")
      .press("Esc");
  app::show_memory_box();
  EXPECT_TRUE(h.screen_has_at(12, 33, "underneath"));
}

}  // namespace
}  // namespace app_test
