// A student's card on the files: GET_PERS with its lock and its match of results to the
// subject's topics, put_pers with its rules, and the stores that must lose nothing another
// workstation wrote.
#include <gtest/gtest.h>

#include "app/records/results/student_results.h"
#include "app/records/results/topic_results.h"
#include "app/records/students/students.h"
#include "app/records/subjects/subject_load.h"
#include "db/index.h"
#include "db/records.h"
#include "support/dates.h"
#include "tests/app/records_fixture.h"

namespace {

using app_test::SlotSpec;
using app_test::StudentSpec;
using app_test::SubjectSpec;

class Students : public app_test::RecordsTest {
 protected:
  Students() {
    algebra_ = add_topic("Алгебра");
    biology_ = add_topic("Биология");
    geometry_ = add_topic("Геометрия");
  }

  // The TMK records as (code, result, date), in the list's order.
  std::vector<SlotSpec> topics() {
    std::vector<SlotSpec> out;
    for (int i = 1; i <= d_.TMK.NUMRECL; ++i) {
      EXPECT_TRUE(db::GET_RECORD(d_.TMK, i));
      out.push_back({d_.tmk_vars.MKC.get(d_.TMK), d_.tmk_vars.MKR.get(d_.TMK), d_.tmk_vars.MKD.get(d_.TMK)});
    }
    return out;
  }
  // The student's stored slots (first n).
  std::vector<SlotSpec> slots(int student, int n = 3) {
    read_student(student);
    std::vector<SlotSpec> out;
    for (int i = 0; i < n; ++i)
      out.push_back({d_.pers_vars.PTC[i].get(d_.PERS), d_.pers_vars.PTR[i].get(d_.PERS),
                     d_.pers_vars.PTD[i].get(d_.PERS)});
    return out;
  }
  // Makes the topic of that code current in TMK.
  void select_topic(int code) {
    for (int i = 1; i <= d_.TMK.NUMRECL; ++i) {
      ASSERT_TRUE(db::GET_RECORD(d_.TMK, i));
      if (d_.tmk_vars.MKC.get(d_.TMK) == code) return;
    }
    FAIL() << "no topic " << code;
  }

  int algebra_ = 0, biology_ = 0, geometry_ = 0;
  const std::uint16_t today_ = support::TODAY();
};

TEST_F(Students, CardMatchesResultsToTheSubjectsTopicsAndStoreRewritesTheSlots) {
  const int subject = add_subject({"Математика", {{algebra_}, {geometry_}}});
  const int ivanov =
      add_student({"ИВАНОВ", "Иван", "", subject, {{algebra_, 70, 101}, {geometry_, 80, 102}}});
  // The subject gains Биология, between the two in the topics' order.
  rewrite_subject(subject, {"Математика", {{algebra_}, {biology_}, {geometry_}}});
  ASSERT_TRUE(app::GET_PERS(position_of(ivanov), app::kLoadStudent));
  EXPECT_EQ(topics(), (std::vector<SlotSpec>{{algebra_, 70, 101}, {biology_, 0, 0}, {geometry_, 80, 102}}));
  app::UNLOCK_STUDENT();

  // Алгебра leaves the subject: Геометрия keeps its result (its slot is now past the count).
  rewrite_subject(subject, {"Математика", {{biology_}, {geometry_}}});
  int p = position_of(ivanov);
  ASSERT_TRUE(app::GET_PERS(p, app::kLoadStudent));
  EXPECT_EQ(topics(), (std::vector<SlotSpec>{{biology_, 0, 0}, {geometry_, 80, 102}}));
  ASSERT_TRUE(app::put_pers(p, app::kRewriteStudent));
  EXPECT_EQ(slots(ivanov), (std::vector<SlotSpec>{{biology_, 0, 0}, {geometry_, 80, 102}, {0, 0, 0}}));
  EXPECT_EQ(d_.pers_vars.PS.get(d_.PERS), 1);
}

TEST_F(Students, StoreNormalisesNamesAndComputesTheGrades) {
  const int subject = add_subject({"Математика", {{algebra_}}});
  const int student = add_student({"иванов", "пётр", "", subject});
  int p = position_of(student);
  ASSERT_TRUE(app::GET_PERS(p, app::kLoadStudent));
  select_topic(algebra_);
  ASSERT_TRUE(app::store_topic_result(90));
  ASSERT_TRUE(app::put_pers(p, app::kRewriteStudent));
  read_student(student);
  const app::PersVars& v = d_.pers_vars;
  EXPECT_EQ(text(v.P3), "ИВАНОВ");
  EXPECT_EQ(text(v.P4), "Пётр");
  EXPECT_EQ(text(v.P6), "П");
  EXPECT_EQ(v.PS.get(d_.PERS), 1);
  EXPECT_EQ(v.PE.get(d_.PERS), 90);
  EXPECT_EQ(text(v.B), "Отл");
  EXPECT_EQ(text(v.D), "-");
  EXPECT_EQ(text(v.F), "Отл");
  EXPECT_EQ(v.PDT.get(d_.PERS), today_);
  EXPECT_EQ(slots(student, 1), (std::vector<SlotSpec>{{algebra_, 90, today_}}));
}

TEST_F(Students, NewStudentOfTheFiltersSubjectIsAppended) {
  const int subject = add_subject({"Математика", {{algebra_}}});
  records_.student_view.subject = subject;
  ASSERT_TRUE(app::GET_PERS(0, app::kLoadStudent));
  EXPECT_EQ(d_.pers_vars.PCK.get(d_.PERS), subject);
  EXPECT_EQ(d_.TMK.NUMRECL, 1);
  d_.pers_vars.P3.put(d_.PERS, cp("петров"));
  int p = 0;
  ASSERT_TRUE(app::put_pers(p, app::kAppendStudent));
  EXPECT_EQ(d_.PERS.NUMRECL, 1);
  EXPECT_EQ(p, 1);
  read_student(static_cast<int>(d_.PERS.LISTMAP[0]));
  EXPECT_EQ(text(d_.pers_vars.P3), "ПЕТРОВ");
}

TEST_F(Students, StoreWithoutSubjectIsRefused) {
  ASSERT_TRUE(app::GET_PERS(0, app::kBlankStudent));
  d_.pers_vars.P3.put(d_.PERS, cp("ПЕТРОВ"));
  h.script().expect("НЕТ КАТЕГОРИИ: не выбран предмет студента. Выберите его: F4 (Предмет)").press("Enter");
  int p = 0;
  EXPECT_FALSE(app::put_pers(p, app::kAppendStudent));
  EXPECT_EQ(d_.PERS.NUMRECL, 0);
}

TEST_F(Students, CardOfAStudentLockedElsewhereAsksAndRefuses) {
  const int subject = add_subject({"Математика", {{algebra_}}});
  const int student = add_student({"ИВАНОВ", "Пётр", "", subject});
  const int initials = add_student({"СМИРНОВ", "Алексей", "Петрович", subject});
  hold_student_elsewhere(student);
  // "Да" tries again; "Нет" gives up with nothing locked.
  h.script().expect("Запись ИВАНОВ П заблокирована").expect("Повторить ?").press("Enter");
  h.script().expect("Запись ИВАНОВ П заблокирована").type("Н");
  EXPECT_FALSE(app::GET_PERS(position_of(student), app::kLoadStudent));
  EXPECT_FALSE(s_.test_flag.lock_record().held());
  // Two initials are followed by their blank too.
  other_station_.close();
  hold_student_elsewhere(initials);
  h.script().expect("Запись СМИРНОВ АП заблокирована").type("Н");
  EXPECT_FALSE(app::GET_PERS(position_of(initials), app::kLoadStudent));
}

TEST_F(Students, CardHoldsTheStudentsLockByte) {
  const int subject = add_subject({"Математика", {{algebra_}}});
  add_student({"АБРАМОВ", "", "", subject});
  const int student = add_student({"ИВАНОВ", "", "", subject});
  ASSERT_TRUE(app::GET_PERS(position_of(student), app::kLoadStudent));
  EXPECT_EQ(s_.test_flag.lock_record().offset, static_cast<std::uint32_t>(student));
  support::DosFile other;
  ASSERT_TRUE(support::TRY_RESET_FILE(other, cp((h.data_dir() / "test.FLG").string()), 1));
  EXPECT_FALSE(support::LOCK_FILE_RANGE(other, static_cast<std::uint32_t>(student), 1));
  app::UNLOCK_STUDENT();
  EXPECT_TRUE(support::LOCK_FILE_RANGE(other, static_cast<std::uint32_t>(student), 1));
}

TEST_F(Students, PositionOutsideTheListIsFatal) {
  EXPECT_THROW(app::GET_PERS(1, app::kLoadStudent), support::ProgramExit);
}

TEST_F(Students, TopicResults) {
  const int subject = add_subject({"Математика", {{algebra_}, {biology_}}});
  const int student = add_student({"ИВАНОВ", "", "", subject, {{algebra_, 60, 7}, {biology_, 70, 8}}});
  ASSERT_TRUE(app::GET_PERS(position_of(student), app::kLoadStudent));
  select_topic(algebra_);
  // No test took place: nothing changes.
  EXPECT_FALSE(app::store_topic_result(-1));
  EXPECT_EQ(topics()[0], (SlotSpec{algebra_, 60, 7}));

  // Annulled: result and date cleared, the exam ungraded; the protocol waits for the card's
  // store (the card erases it then).
  const std::string algebra_protocol =
      "000" + std::to_string(student) + "-0" + std::to_string(algebra_) + ".PRT";
  write_data_file(algebra_protocol);
  select_topic(algebra_);
  h.script().expect("Аннулировать результаты").expect("по теме \"Алгебра\"?").press("Enter");  // "Нет"
  EXPECT_FALSE(app::annul_result(cp("Алгебра")));
  EXPECT_TRUE(data_file_exists(algebra_protocol));
  h.script().type("Д");
  EXPECT_TRUE(app::annul_result(cp("Алгебра")));
  EXPECT_TRUE(data_file_exists(algebra_protocol));
  EXPECT_EQ(topics()[0], (SlotSpec{algebra_, 0, 0}));
  app::CALC_RESULTS();
  EXPECT_EQ(d_.pers_vars.PE.get(d_.PERS), 0);
  EXPECT_EQ(text(d_.pers_vars.B), "");

  // By hand: 150 is stored as 100 with today's date; the earlier test's protocol is left too.
  const std::string biology_protocol =
      "000" + std::to_string(student) + "-0" + std::to_string(biology_) + ".PRT";
  write_data_file(biology_protocol);
  h.toolkit().CLEAR_ON_TYPE = true;
  select_topic(biology_);
  h.script().expect("Введите результат(0-100 %)").press("Esc");
  EXPECT_FALSE(app::manual_result());
  EXPECT_TRUE(data_file_exists(biology_protocol));
  h.script().expect("Введите результат(0-100 %): 100").type("150").press("Enter");
  EXPECT_TRUE(app::manual_result());
  EXPECT_TRUE(data_file_exists(biology_protocol));
  EXPECT_EQ(topics()[1], (SlotSpec{biology_, 100, today_}));
}

// Another workstation stored a result on this student's record after his card read it (its
// lock ignored, or a lock that a network drive did not keep): the store keeps both results.
TEST_F(Students, StoreKeepsWhatAnotherWorkstationWroteMeanwhile) {
  const int subject = add_subject({"Математика", {{algebra_}, {biology_}}});
  const int student = add_student({"ИВАНОВ", "Иван", "", subject, {{algebra_}, {biology_}}});
  int p = position_of(student);
  ASSERT_TRUE(app::GET_PERS(p, app::kLoadStudent));

  // The other workstation's record: Биология 90 on day 5, the first name corrected.
  read_student(student);
  d_.pers_vars.PTR[1].put(d_.PERS, 90);
  d_.pers_vars.PTD[1].put(d_.PERS, 5);
  d_.pers_vars.P4.put(d_.PERS, cp("Ивар"));
  std::vector<std::uint8_t> theirs(d_.PERS.record(), d_.PERS.record() + d_.PERS.RECLEN);
  ASSERT_TRUE(app::GET_PERS(p, app::kLoadStudent));  // this card again, as it read the file before
  write_disk_record(d_.PERS, "PERS.DAT", student, theirs);

  select_topic(algebra_);
  ASSERT_TRUE(app::store_topic_result(75));
  ASSERT_TRUE(app::put_pers(p, app::kRewriteStudent));
  EXPECT_EQ(slots(student, 2), (std::vector<SlotSpec>{{algebra_, 75, today_}, {biology_, 90, 5}}));
  EXPECT_EQ(text(d_.pers_vars.P4), "Ивар");
  EXPECT_EQ(d_.pers_vars.PS.get(d_.PERS), 2);
  EXPECT_EQ(d_.pers_vars.PE.get(d_.PERS), 83);  // (75 + 90) / 2 rounded
}

// The list's order changed while the card was open (another sort order chosen, a subject
// that moved its students): the store writes the student the card read, not the one that
// now stands at the card's position.
TEST_F(Students, StoreWritesTheRecordTheCardReadWhereverTheListHasIt) {
  const int subject = add_subject({"Математика", {{algebra_}}});
  const int a = add_student({"АБРАМОВ", "", "", subject, {}, {}, "Уд"});
  const int b = add_student({"БОРИСОВ", "", "", subject, {}, {}, ""});
  int p = position_of(a);
  ASSERT_EQ(p, 1);
  ASSERT_TRUE(app::GET_PERS(p, app::kLoadStudent));
  db::USE_INDEX(d_.PERS, d_.pers_by_grade);  // "" before "Уд": Борисов is now first
  ASSERT_EQ(position_of(b), 1);
  select_topic(algebra_);
  ASSERT_TRUE(app::store_topic_result(55));
  ASSERT_TRUE(app::put_pers(p, app::kRewriteStudent));
  EXPECT_EQ(slots(a, 1), (std::vector<SlotSpec>{{algebra_, 55, today_}}));
  EXPECT_EQ(slots(b, 1), (std::vector<SlotSpec>{{0, 0, 0}}));
  read_student(b);
  EXPECT_EQ(text(d_.pers_vars.P3), "БОРИСОВ");
}

// Another workstation deleted the student this one's list shows and a new student took his
// number: the card does not open on someone else.
TEST_F(Students, CardRefusesARecordThatIsNoLongerTheListedStudent) {
  const int subject = add_subject({"Математика", {{algebra_}}});
  const int student = add_student({"ИВАНОВ", "Иван", "", subject});
  read_student(student);
  d_.pers_vars.P3.put(d_.PERS, cp("СМИРНОВ"));
  write_disk_record(d_.PERS, "PERS.DAT", student,
                    std::vector<std::uint8_t>(d_.PERS.record(), d_.PERS.record() + d_.PERS.RECLEN));
  h.script().expect("Запись изменена на другом рабочем месте").press("Enter");
  EXPECT_FALSE(app::GET_PERS(position_of(student), app::kLoadStudent));
  EXPECT_FALSE(s_.test_flag.lock_record().held());
  // The list was read afresh: the new student is listed.
  ASSERT_TRUE(db::GET_CASH(d_.PERS, 1));
  EXPECT_EQ(text(d_.pers_vars.P3), "СМИРНОВ");
}

}  // namespace
