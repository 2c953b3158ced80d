// The students of a view: the subject filter and its caption, the recalculation of the view,
// the deletion of students with their protocol files.
#include <gtest/gtest.h>

#include "app/records/results/recalculation.h"
#include "app/records/students/student_delete.h"
#include "app/records/students/student_filter.h"
#include "app/testing/grade_editor.h"
#include "db/index.h"
#include "db/records.h"
#include "tests/app/records_fixture.h"

namespace {

class StudentViews : public app_test::RecordsTest {
 protected:
  StudentViews() {
    const int topic = add_topic("Алгебра");
    algebra_ = add_subject({"Алгебра", {{topic}}});
    physics_ = add_subject({"Физика", {{topic}}});
    // Grades stored wrong ("?"), as a changed scale leaves them: 90 is "Отл".
    for (const char* name : {"АБРАМОВ", "БОРИСОВ", "ВАСИЛЬЕВ"})
      a_.push_back(add_student({name, "", "", algebra_, {{topic, 90, 1}}, {}, "?"}));
    for (const char* name : {"ГРИГОРЬЕВ", "ДМИТРИЕВ"})
      b_.push_back(add_student({name, "", "", physics_, {{topic, 90, 1}}, {}, "?"}));
  }

  std::string final_of(int student) {
    read_student(student);
    return text(d_.pers_vars.F);
  }
  std::string protocol(int student, int topic) {
    return std::string(student < 10 ? "000" : "00") + std::to_string(student) + "-" +
           (topic < 10 ? "0" : "") + std::to_string(topic) + ".PRT";
  }

  int algebra_ = 0, physics_ = 0;
  std::vector<int> a_, b_;
};

TEST_F(StudentViews, FilterSelectsTheSubjectsStudentsWithItsCaption) {
  app::SET_KAT_FILTER(physics_);
  EXPECT_TRUE(d_.PERS.filter_on);
  EXPECT_EQ(d_.PERS.filtered_count(), 2);
  EXPECT_EQ(utf(records_.student_view.caption), "\"Физика\" :1 тема");
  EXPECT_EQ(records_.student_view.subject, physics_);
  app::SET_KAT_FILTER(0);
  EXPECT_FALSE(d_.PERS.filter_on);
  EXPECT_EQ(d_.PERS.filtered_count(), 5);
  EXPECT_EQ(records_.student_view.caption, "");
}

// The rules changed for every student: a recalculation under a filter covers them all, and
// the view keeps its subject.
TEST_F(StudentViews, RecalcUnderAFilterRecomputesEveryStudentAndKeepsTheFilter) {
  app::SET_KAT_FILTER(algebra_);
  s_.recalculation = true;
  app::RECALC();
  EXPECT_FALSE(s_.recalculation);
  for (int s : a_) EXPECT_EQ(final_of(s), "Отл");
  for (int s : b_) EXPECT_EQ(final_of(s), "Отл");
  EXPECT_EQ(records_.student_view.subject, algebra_);
  EXPECT_TRUE(d_.PERS.filter_on);
  EXPECT_EQ(d_.PERS.filtered_count(), 3);
  EXPECT_EQ(utf(records_.student_view.caption), "\"Алгебра\" :1 тема");
  EXPECT_NE(harness::screen_text(h.script().last_frame()).find("Пересчитываю результаты..."),
            std::string::npos);
  EXPECT_EQ(s_.test_flag.lock_record().held(), false);
}

// A clock on which every look takes 60 ms: each student of a recalculation lasts as long.
class SlowClock final : public platform::Clock {
 public:
  platform::DosDateTime now() override { return {2026, 12, 22, 2, 10, 0, 0, 0}; }
  std::int64_t monotonic_ms() override { return ms_ += 60; }
  void sleep_ms(unsigned ms) override { ms_ += ms; }

 private:
  std::int64_t ms_ = 0;
};

// A recalculation within a blink shows the box alone; a longer one tells in the box how far
// it has come, each blink afresh.
TEST_F(StudentViews, ARecalcLongerThanABlinkShowsItsProgressInItsBox) {
  s_.recalculation = true;
  app::RECALC();
  EXPECT_EQ(harness::screen_text(h.script().last_frame()).find("Пересчитано:"), std::string::npos);

  std::unique_ptr<platform::Clock> slow = std::make_unique<SlowClock>();
  std::swap(h.machine().clock, slow);
  const int frames = h.script().frames();
  s_.recalculation = true;
  app::RECALC();
  std::swap(h.machine().clock, slow);
  const std::string box = harness::screen_text(h.script().last_frame());
  EXPECT_NE(box.find("Пересчитываю результаты..."), std::string::npos) << box;
  EXPECT_NE(box.find("Пересчитано: 5 из 5"), std::string::npos) << box;
  EXPECT_GE(h.script().frames() - frames, 3) << "the box, then its progress more than once";
  for (int s : a_) EXPECT_EQ(final_of(s), "Отл");
  EXPECT_EQ(app::recalc_progress_text(16380, 16380), platform::utf8_to_cp866("Пересчитано: 16380 из 16380"));
}

// Leaving the grade scale after a change, with the students list on one subject.
TEST_F(StudentViews, AChangedGradeScaleRecomputesEveryStudentUnderAFilter) {
  s_.recalculate_results = app::RECALC;
  app::SET_KAT_FILTER(physics_);
  h.script().press("F7").press("Esc");  // the standard scale put in: a change
  app::EDIT_GRADES();
  EXPECT_FALSE(s_.recalculation);
  for (int s : a_) EXPECT_EQ(final_of(s), "Отл");
  for (int s : b_) EXPECT_EQ(final_of(s), "Отл");
  EXPECT_EQ(d_.PERS.filtered_count(), 2);
}

// "Пересч" under a filter recomputes the students shown and leaves the flag clear; with a
// recalculation still owed it covers every student and settles it.
TEST_F(StudentViews, RecalcOnRequestUnderAFilterOwesNothingItDidNotDo) {
  app::SET_KAT_FILTER(algebra_);
  app::recalc_on_request();
  EXPECT_FALSE(s_.recalculation);
  for (int s : a_) EXPECT_EQ(final_of(s), "Отл");
  for (int s : b_) EXPECT_EQ(final_of(s), "?");
  EXPECT_NE(harness::screen_text(h.script().last_frame()).find("Пересчитываю результаты..."),
            std::string::npos);

  s_.recalculation = true;  // owed to a change of the rules
  app::recalc_on_request();
  EXPECT_FALSE(s_.recalculation);
  for (int s : b_) EXPECT_EQ(final_of(s), "Отл");
  EXPECT_EQ(d_.PERS.filtered_count(), 3);
}

// The results as the student's record holds them: a test of 0 % (it has its date) is taken,
// and a practice topic of weight 0 not taken holds no grade back.
TEST_F(StudentViews, RecalcGradesAZeroTestBesideAnUntakenPracticeTopic) {
  const int a = add_topic("Логика"), b = add_topic("Графы"), c = add_topic("Циклы"),
            p = add_topic("Практикум");
  const int subject = add_subject({"Информатика", {{a}, {b}, {c}, {p, 0}}});
  const std::uint16_t day = 0x5000;
  const int student = add_student({"КОЗЛОВ", "", "", subject, {{a, 0, day}, {b, 100, day}, {c, 100, day}}});
  s_.recalculation = true;
  app::RECALC();
  read_student(student);
  EXPECT_EQ(d_.pers_vars.PS.get(d_.PERS), 3);
  EXPECT_EQ(d_.pers_vars.PE.get(d_.PERS), 67);
  EXPECT_EQ(text(d_.pers_vars.B), "Хор");
  EXPECT_EQ(text(d_.pers_vars.F), "Хор");
}

TEST_F(StudentViews, RecalcDoesNothingWithoutTheFlag) {
  app::RECALC();
  for (int s : a_) EXPECT_EQ(final_of(s), "?");
}

// In the order by final grade each rewrite moves its student: every one is still recomputed.
TEST_F(StudentViews, RecalcInTheGradeOrderReachesEveryStudent) {
  db::USE_INDEX(d_.PERS, d_.pers_by_grade);
  s_.recalculation = true;
  app::RECALC();
  for (int s : a_) EXPECT_EQ(final_of(s), "Отл");
  for (int s : b_) EXPECT_EQ(final_of(s), "Отл");
}

TEST_F(StudentViews, RecalcPassesOverAStudentHeldElsewhereOnNo) {
  hold_student_elsewhere(a_[1]);
  h.script().expect("Запись БОРИСОВ").expect("заблокирована").type("Н");
  s_.recalculation = true;
  app::RECALC();
  EXPECT_EQ(final_of(a_[0]), "Отл");
  EXPECT_EQ(final_of(a_[1]), "?");
  EXPECT_EQ(final_of(a_[2]), "Отл");
}

TEST_F(StudentViews, DeletingAStudentErasesOnlyHisProtocols) {
  const int topic = static_cast<int>(d_.QLS.LISTMAP[0]);
  write_data_file(protocol(a_[0], topic));
  write_data_file(protocol(a_[0], 12));
  write_data_file(protocol(b_[0], topic));
  read_student(a_[0]);
  ASSERT_TRUE(app::delete_student());
  EXPECT_EQ(d_.PERS.NUMRECL, 4);
  EXPECT_EQ(position_of(a_[0]), 0);
  EXPECT_FALSE(data_file_exists(protocol(a_[0], topic)));
  EXPECT_FALSE(data_file_exists(protocol(a_[0], 12)));
  EXPECT_TRUE(data_file_exists(protocol(b_[0], topic)));
}

TEST_F(StudentViews, DeletingTheViewDeletesTheFiltersStudents) {
  const int topic = static_cast<int>(d_.QLS.LISTMAP[0]);
  for (int s : a_) write_data_file(protocol(s, topic));
  write_data_file(protocol(b_[0], topic));
  app::SET_KAT_FILTER(algebra_);
  EXPECT_TRUE(app::delete_students_of_view());
  EXPECT_EQ(d_.PERS.filtered_count(), 0);
  EXPECT_EQ(d_.PERS.NUMRECL, 2);
  for (int s : a_) EXPECT_FALSE(data_file_exists(protocol(s, topic)));
  EXPECT_TRUE(data_file_exists(protocol(b_[0], topic)));
  EXPECT_FALSE(s_.test_flag.lock_record().held());
}

// A student held at another workstation: the deletion waits for him, trying again, until the
// user gives up with Esc; he and the students after him stay.
TEST_F(StudentViews, DeletingTheViewWaitsForALockAndGivesUpOnEsc) {
  app::SET_KAT_FILTER(algebra_);
  hold_student_elsewhere(a_[1]);
  h.script().expect("Запись БОРИСОВ").expect("заблокирована").expect("Esc - прекратить").advance_ms(500);
  h.script().expect("Жду освобождения").press("Esc");
  EXPECT_FALSE(app::delete_students_of_view());
  EXPECT_EQ(position_of(a_[0]), 0);
  EXPECT_NE(position_of(a_[1]), 0);
  EXPECT_NE(position_of(a_[2]), 0);
  EXPECT_EQ(d_.PERS.filtered_count(), 2);
  EXPECT_FALSE(s_.test_flag.lock_record().held());
  EXPECT_EQ(h.script().last_timeout_ms(), 500);
}

}  // namespace
