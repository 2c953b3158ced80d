// The screens of the demo data read at 80 columns: every value under its heading, every column
// rule of a heading carried on through the rows, a position number apart from what it numbers,
// no border left behind by a list that lost a row, and no toolkit setting of one screen carried
// into the next.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/screen.h"
#include "tests/app/app_fixture.h"
#include "tests/app/shell/demo_data_fixture.h"
#include "tests/harness/screen_table.h"
#include "tests/harness/screen_text.h"

namespace app_test {
namespace {

using harness::ScreenTable;
using platform::TextScreen;

class ReadableScreens : public AppTest {
 protected:
  ReadableScreens() { EXPECT_EQ(make_demo_data(kSources, demo(), "2027-01-12").exit_code, 0); }

  fs::path demo() const { return h.data_dir() / "demo-data"; }

  // The manager on the demo data, through the script the test has written and on to the exit
  // from the main menu.
  void run_manager() {
    h.script().press("Esc").expect("Подтвердите выход").press("Enter");
    EXPECT_EQ(run({"LAMPOR", "*", demo().string()}).exit_code, 0);
    EXPECT_EQ(h.script().steps_left(), 0u) << h.script().describe_steps_left();
  }

  // The table's faults in one failure: how many, the first few, and the screen.
  static void expect_readable(const TextScreen& screen, const ScreenTable& table) {
    const std::vector<std::string> faults = harness::table_faults(screen, table);
    if (faults.empty()) return;
    std::string first;
    for (std::size_t i = 0; i < faults.size() && i < 6; ++i) first += "  " + faults[i] + "\n";
    ADD_FAILURE() << faults.size() << " faults, first:\n" << first << harness::screen_dump(screen);
  }
};

// The students list of all subjects and of one, whose headings stand above the list's box.
TEST_F(ReadableScreens, StudentsListHasEveryValueUnderItsHeadingAndEveryRule) {
  TextScreen all, chooser, one;
  h.script()
      .press("Down")
      .press("Down")
      .press("Down")
      .press("Enter")
      .expect("С п и с о к   с т у д е н т о в (30)")
      .snapshot(all)
      .press("F4")
      .expect("Зачетов")
      .snapshot(chooser)
      .press("Enter")  // the first subject
      .expect("Студенты по предмету \"Информатика\"")
      .snapshot(one)
      .press("Esc");
  run_manager();

  ScreenTable t{.heading_row = 3, .first_row = 5, .last_row = 19, .left = 3, .right = 80};
  t.headings = {"Фамилия", "ИО", "Предмет", "тем", "сд.", "Экз", "Зач", "Итог"};
  expect_readable(all, t);
  EXPECT_TRUE(harness::screen_has(all, "│ИС │ Математика          │ 2  │   │")) << harness::screen_dump(all);

  expect_readable(chooser, harness::box_table(chooser, 10, 1, {"Предмет", "Тем", "Зачетов"}));

  t = {.heading_row = 3, .first_row = 5, .last_row = 16, .left = 15, .right = 62};
  t.headings = {"Фамилия", "ИО", "сд.", "Экз", "Зач", "Итог"};
  expect_readable(one, t);
  EXPECT_TRUE(harness::screen_has(one, "║ ИВАНОВ              │ПС │ 3 │Отл │Отл │Отл   ║"))
      << harness::screen_dump(one);
}

// The student card's topics, results beside their dates, and its F4 chooser of subjects.
TEST_F(ReadableScreens, StudentCardKeepsResultsApartFromDatesAndNumbersApartFromSubjects) {
  TextScreen card;
  h.script()
      .press("Down")
      .press("Down")
      .press("Down")
      .press("Enter")
      .type("ИВ")
      .press("Enter")
      .expect("Р Е Д А К Т И Р О В А Н И Е")
      .snapshot(card)
      .press("F4")
      .expect_at(10, 11, "1. Информатика")
      .expect_at(11, 11, "2. История")
      .expect_at(12, 11, "3. Математика")
      .press("Esc")
      .press("Esc")
      .expect("С п и с о к   с т у д е н т о в")
      .press("Esc");
  run_manager();

  const ScreenTable topics = harness::box_table(card, 11, 31, {"Тема", "Вес", "Рез", "Дата"});
  EXPECT_EQ(topics.last_row, 14);
  expect_readable(card, topics);
}

// The subject card's two lists; F6 takes a topic off a list of three, which then leaves no
// border of its longer self behind.
TEST_F(ReadableScreens, SubjectCardListsReadAndATopicTakenOffLeavesNoBorder) {
  TextScreen subjects, card, after;
  h.script()
      .press("Down")
      .press("Down")
      .press("Enter")
      .expect("С П И С О К   П Р Е Д М Е Т О В")
      .snapshot(subjects)
      .press("Enter")  // Информатика, with three topics
      .expect("Назначенные темы :3")
      .snapshot(card)
      .press("Tab")
      .press("Tab")
      .press("F6")
      .expect("Назначенные темы :2")
      .snapshot(after)
      .press("Esc")
      .expect("Данные изменены")
      .type("Н")
      .expect("С П И С О К   П Р Е Д М Е Т О В")
      .press("Esc")
      .expect("Г Л А В Н О Е   М Е Н Ю");
  run_manager();

  expect_readable(subjects, harness::box_table(subjects, 3, 1, {"Предмет", "Тем", "Зачетов"}));
  expect_readable(card, harness::box_table(card, 13, 1, {"Название", "Вопр"}));
  const ScreenTable assigned = harness::box_table(card, 13, 36, {"Название", "Вес", "Вопр"});
  EXPECT_EQ(assigned.last_row, 16);
  expect_readable(card, assigned);

  EXPECT_EQ(harness::box_table(after, 13, 36, {}).last_row, 15);
  for (int row = 17; row <= 23; ++row)
    EXPECT_EQ(harness::cells_text(after, row, 36, 80), std::string(45, ' ')) << harness::screen_dump(after);
}

// The topics list and the grade scale read the same before and after the students list, which
// runs without position numbers, with a search field and with its highlight kept.
TEST_F(ReadableScreens, TopicsAndGradesReadTheSameAfterTheStudentsList) {
  TextScreen topics_before, grades_before, topics_after, grades_after;
  h.script()
      .press("Enter")
      .expect("С п и с о к   у с т а н о в л е н н ы х   т е м")
      .snapshot(topics_before)
      .press("Esc")
      .press("Down")
      .press("Enter")
      .expect("Т А Б Л И Ц А")
      .snapshot(grades_before)
      .press("Esc")
      .press("Down")
      .press("Down")
      .press("Enter")
      .expect("С п и с о к   с т у д е н т о в")
      .press("Esc")
      .press("Up")
      .press("Up")
      .press("Up")
      .press("Enter")
      .expect("С п и с о к   у с т а н о в л е н н ы х   т е м")
      .snapshot(topics_after)
      .press("Esc")
      .press("Down")
      .press("Enter")
      .expect("Т А Б Л И Ц А")
      .snapshot(grades_after)
      .press("Esc");
  run_manager();

  EXPECT_EQ(harness::screen_text(topics_after), harness::screen_text(topics_before));
  EXPECT_EQ(harness::screen_text(grades_after), harness::screen_text(grades_before));
  for (int y = 1; y <= TextScreen::kRows; ++y)
    for (int x = 1; x <= TextScreen::kColumns; ++x) {
      ASSERT_EQ(topics_after.attr_at(x, y), topics_before.attr_at(x, y))
          << "topics, row " << y << " column " << x;
      ASSERT_EQ(grades_after.attr_at(x, y), grades_before.attr_at(x, y))
          << "grades, row " << y << " column " << x;
    }
  expect_readable(topics_before,
                  harness::box_table(topics_before, 3, 1, {"Тема", "Файл", "Впр", "Вр.1впр", "min %"}));
  expect_readable(grades_before, harness::box_table(grades_before, 5, 1, {"Оценка", "min %"}));
}

// A result of 0 % that was given is a number, not the blank of a slot never tested: the topic's
// result beside its date, the exam and final percents beside their grade, and a grade given
// from 0 % in the scale.
TEST_F(ReadableScreens, AGivenZeroReadsAsANumber) {
  TextScreen grades, untested, tested;
  h.script()
      .press("Down")
      .press("Enter")
      .expect("Т А Б Л И Ц А")
      .press("F3")
      .type("Неуд")
      .press("Enter")
      .type("0")
      .press("Enter")
      .snapshot(grades)
      .press("Esc")
      .expect("Г Л А В Н О Е   М Е Н Ю")
      .press("Down")
      .press("Down")
      .press("Enter")
      .expect("С п и с о к   с т у д е н т о в")
      .press("Enter")  // АНДРЕЕВ, with the one topic of История
      .expect("АНДРЕЕВ")
      .press("Tab")
      .press("Tab")
      .snapshot(untested)
      .press("Alt-F6")
      .expect("Введите результат(0-100 %)")
      .type("0")
      .press("Enter")
      .snapshot(tested)
      .press("Esc")
      .expect("Данные изменены")
      .type("Н")
      .expect("С п и с о к   с т у д е н т о в")
      .press("Esc");
  run_manager();

  EXPECT_TRUE(harness::screen_has(grades, "║1. Неуд   │    0  ║")) << harness::screen_dump(grades);
  EXPECT_TRUE(harness::screen_has(untested, "║1. История Отечества         1         .  .   ║"))
      << harness::screen_dump(untested);
  EXPECT_TRUE(harness::screen_has(untested, "│ Экзамен                   │")) << harness::screen_dump(untested);
  EXPECT_TRUE(harness::screen_has(tested, "║1. История Отечества         1    0  22.12.26 ║"))
      << harness::screen_dump(tested);
  EXPECT_TRUE(harness::screen_has(tested, "│ Экзамен      0   Неуд     │")) << harness::screen_dump(tested);
  EXPECT_TRUE(harness::screen_has(tested, "│ Зачеты           -        │")) << harness::screen_dump(tested);
  EXPECT_TRUE(harness::screen_has(tested, "│ Итог         0   Неуд     │")) << harness::screen_dump(tested);
}

// A topic whose title is longer than a name's 30 characters: the warning that says so shows the
// name it keeps whole, on one row of its box.
TEST_F(ReadableScreens, TheNameOfACutTitleStandsWholeInItsWarning) {
  std::ofstream(demo() / "LONGT.que", std::ios::binary)
      << platform::utf8_to_cp866("Очень длинное название темы для проверки\r\n#1. Вопрос\r\n+ да\r\n- нет\r\n");
  TextScreen warning;
  h.script()
      .press("Enter")
      .expect("С п и с о к   у с т а н о в л е н н ы х   т е м")
      .press("F3")
      .expect("Установка новой темы")
      .press("Down")
      .type("LONGT")
      .press("Enter")
      .expect("ПРЕДУПРЕЖДЕНИЕ")
      .snapshot(warning)
      .press("Enter")
      .expect("установлена")
      .press("Enter")
      .expect("Очень длинное название темы дл ║LONGT")
      .press("Esc");
  run_manager();

  EXPECT_TRUE(harness::screen_has(warning, "\"Очень длинное название темы дл\"")) << harness::screen_dump(warning);
}

// No text of a form touches its frame: the longest row of a form keeps a blank before the right
// border, and a one-line prompt one after the left.
TEST_F(ReadableScreens, FormTextsKeepABlankBesideTheirFrame) {
  TextScreen trial, new_topic, import;
  h.script()
      .press("Enter")
      .expect("С п и с о к   у с т а н о в л е н н ы х   т е м")
      .press("F4")
      .expect("Пробный опрос")
      .snapshot(trial)
      .press("Esc")
      .press("F3")
      .expect("Установка новой темы")
      .snapshot(new_topic)
      .press("Esc")
      .press("Esc")
      .press("Down")
      .press("Down")
      .press("Down")
      .press("Enter")
      .expect("С п и с о к   с т у д е н т о в")
      .press("F4")
      .expect("Зачетов")
      .press("Enter")
      .expect("Студенты по предмету")
      .press("Alt-F3")
      .expect("Введите имя файла со списком")
      .snapshot(import)
      .press("Esc")
      .press("Esc");
  run_manager();

  EXPECT_TRUE(harness::screen_has(trial, "(0 - подряд, без перемешивания) ║")) << harness::screen_dump(trial);
  EXPECT_TRUE(harness::screen_has(new_topic, "(0 - без ограничения времени) ║")) << harness::screen_dump(new_topic);
  EXPECT_TRUE(harness::screen_has(import, "║ Введите имя файла со списком:")) << harness::screen_dump(import);
}

}  // namespace
}  // namespace app_test
