// The grade scale: the consistency rules, the lookup of the standard scale and of one grade,
// and the editor's keys, its checks on leaving and its recalculation.
#include <gtest/gtest.h>

#include "app/testing/grade_check.h"
#include "app/testing/grade_editor.h"
#include "app/testing/grades.h"
#include "tests/app/testing/topics_fixture.h"

namespace {

using namespace topics_test;

TEST(GradeScaleFault, OnlyNeighboursAreCompared) {
  const struct {
    std::vector<app::GradeRow> grades;  // in ascending order of minimum
    std::string fault;
  } cases[] = {
      {{}, "Не задано ни одной оценки"},
      {{{"Уд", 51}, {"  ", 67}}, "Пустое обозначение оценки"},
      // 5 at 90, 4 at 70 and 5 at 80, in order 70, 80, 90: 4/5, then 5/5.
      {{{"4", 70}, {"5", 80}, {"5 ", 90}}, "Повторяется оценка 5"},
      // 3 at 50, 4 at 70, 3 at 90: the equal texts are not neighbours.
      {{{"3", 50}, {"4", 70}, {"3", 90}}, ""},
      {{{"Уд", 51}, {"Хор", 51}}, "Повторяется показатель у Уд и Хор"},
      {{{"Уд", 50}}, ""},
  };
  for (const auto& c : cases) {
    std::vector<app::GradeRow> rows;
    for (const auto& g : c.grades) rows.push_back({cp(g.text), g.minimum});
    EXPECT_EQ(utf(app::grade_scale_fault(rows)), c.fault) << testing::PrintToString(c.grades.size());
  }
}

class GradeScale : public TopicsTest {
 protected:
  void set_scale(const std::vector<std::pair<std::string, int>>& grades) {
    while (d_.OC.NUMRECL > 0) ASSERT_TRUE(db::DELETE_RECORD(d_.OC, 1));
    for (const auto& [text, minimum] : grades) {
      db::CLEAR_RECORD(d_.OC);
      d_.oc_vars.ZC.put(d_.OC, cp(text));
      d_.oc_vars.ZMP.put(d_.OC, minimum);
      ASSERT_TRUE(db::APPEND_RECORD(d_.OC));
    }
    app::BUILD_GRADE_LOOKUP();
  }
  std::string grade(int percent) { return utf(app::GRADE_TEXT(static_cast<std::uint8_t>(percent))); }
};

TEST_F(GradeScale, StandardScaleAndASingleGrade) {
  app::STANDARD_GRADES();
  EXPECT_TRUE(session_.recalculation);
  const std::pair<int, const char*> standard[] = {{0, ""},     {50, ""},    {51, "Уд"},  {66, "Уд"},
                                                  {67, "Хор"}, {81, "Отл"}, {100, "Отл"}};
  for (const auto& [percent, text] : standard) EXPECT_EQ(grade(percent), text) << percent;
  set_scale({{"Зач", 50}});
  EXPECT_EQ(grade(49), "");
  EXPECT_EQ(grade(50), "Зач");
  EXPECT_EQ(grade(100), "Зач");
}

TEST_F(GradeScale, LeavingWithoutChangesRecalculatesNothing) {
  app::STANDARD_GRADES();  // sets the flag; the editor starts with it clear
  h.script().expect("Т А Б Л И Ц А   Н А З Н А Ч Е Н И Я   О Ц Е Н О К").expect("Уд").press("Esc");
  app::EDIT_GRADES();
  EXPECT_EQ(recalculations_, 0);
  EXPECT_FALSE(session_.recalculation);
}

TEST_F(GradeScale, ChecksKeepTheTeacherInTheEditorUntilTheScaleIsConsistent) {
  set_scale({{"Уд", 51}, {"Хор", 67}});
  Script& s = h.script();
  // A new grade is empty (at 0, the first row): leaving warns and stays.
  s.press("F3").press("Esc").expect("Пустое обозначение оценки").press("Enter");
  // It is given the text of a neighbour: the repeat is reported.
  s.type("Уд").press("Esc").expect("Повторяется оценка Уд").press("Enter");
  s.press("F8");  // deleted without a question
  s.press("Esc");
  app::EDIT_GRADES();
  EXPECT_EQ(d_.OC.NUMRECL, 2);
  EXPECT_EQ(recalculations_, 1);
  EXPECT_FALSE(session_.recalculation);
  EXPECT_EQ(grade(70), "Хор");
}

TEST_F(GradeScale, StandardScaleKeyAndTheLimitOfTenGrades) {
  std::vector<std::pair<std::string, int>> ten;
  for (int i = 1; i <= 10; ++i) ten.push_back({std::to_string(i), i * 10});
  set_scale(ten);
  Script& s = h.script();
  s.press("F3").expect("Нельзя больше оценок").press("Enter");
  s.press("F7").expect("Отл").expect_absent("10").press("Esc");
  app::EDIT_GRADES();
  EXPECT_EQ(d_.OC.NUMRECL, 3);
  EXPECT_EQ(grade(67), "Хор");
  EXPECT_EQ(recalculations_, 1);
}

}  // namespace
