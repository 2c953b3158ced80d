// The subjects list on the headless harness: its screen, the cards it opens and where its
// cursor goes after them, the limit of 20, and deleting a subject with its students.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/records/students/student_filter.h"
#include "app/records/subjects/subject_topics.h"
#include "app/records/subjects/subjects_list.h"
#include "app/workstation_flags.h"
#include "support/fatal.h"
#include "tests/app/records/subjects/subjects_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTitle = "С П И С О К   П Р Е Д М Е Т О В   Э К З А М Е Н О В";

class SubjectsList : public app_test::SubjectScreensTest {
 protected:
  // Deleting students takes their locks in test.FLG, as the start-up opens it.
  SubjectsList() { app::open_flag_file(s_.test_flag, s_.data_dir, app::kTestFlagName); }

  // A student of the subject of that code; returns his code.
  int add_student(const std::string& surname, int subject_code) {
    db::CLEAR_RECORD(d_.PERS);
    d_.pers_vars.P3.put(d_.PERS, cp(surname));
    d_.pers_vars.PCK.put(d_.PERS, subject_code);
    EXPECT_TRUE(db::APPEND_RECORD(d_.PERS));
    return static_cast<int>(d_.PERS.HREC);
  }
  fs::path protocol(const std::string& name) const { return h.data_dir() / name; }
  void write_protocol(const std::string& name) const { std::ofstream(protocol(name)) << "протокол\r\n"; }
  // The surnames of the students, in their order.
  std::vector<std::string> students() { return texts(d_.PERS, d_.PERS, d_.pers_vars.P3); }
};

TEST_F(SubjectsList, ShowsTheSubjectsWithTheirCountsUnderASpacedTitle) {
  const int algebra = add_topic("Алгебра");
  add_subject("Физика");
  app::GET_KAT(1, app::kLoadSubject);
  d_.kat_vars.KZN[2].put(d_.KAT, cp("Реферат"));
  int p = 1;
  app::assign_topic(topic_position(algebra));
  ASSERT_TRUE(app::PUT_KAT(p, app::kRewriteSubject));
  add_subject("Биология");
  h.script()
      .expect_at(1, 14, kTitle)
      .expect("Предмет")
      .expect("Тем")
      .expect("Зачетов")
      .expect_at(4, 5, "║1. Биология")
      .expect_at(5, 5, "║2. Физика")
      .expect("║ 1   ║1")
      .expect_at(25, 1, "1Помощь 2        3Добав.  4        5        6        7        8Удалить 9Выход")
      .press("Esc");
  app::subjects_list();
}

// Enter opens the card under the cursor, F3 a new one; the cursor then stands on the
// subject last shown or written, which the next Enter opens.
TEST_F(SubjectsList, TheCursorFollowsTheCards) {
  add_subject("Алгебра");
  add_subject("Биология");
  auto& s = h.script();
  s.press("Enter").expect("Алгебра").press("PgDn").expect("Биология").press("Esc");
  s.press("Enter").expect("Биология").press("Esc");
  s.press("F3").type("Астрономия").press("F2").expect("2. Астрономия");
  s.press("Enter").expect("Астрономия").press("Esc");
  s.press("Esc");
  app::subjects_list();
  EXPECT_EQ(d_.KAT.NUMRECL, 3);
}

TEST_F(SubjectsList, NoTwentyFirstSubject) {
  for (int i = 0; i < app::kMaxSubjects; ++i) add_subject("Предмет " + std::to_string(10 + i));
  h.script().press("F3").expect("БОЛЬШЕ ПРЕДМЕТОВ НЕЛЬЗЯ").press("Enter").expect(kTitle).press("Esc");
  app::subjects_list();
  EXPECT_EQ(d_.KAT.NUMRECL, app::kMaxSubjects);
}

// F8 deletes the subject under the cursor after the question ("Нет" by default, as the subject
// has students), its students and their protocol files first; the other subjects' students and
// files stay.
TEST_F(SubjectsList, DeletingASubjectDeletesItsStudentsAndTheirProtocols) {
  const int physics = d_.KAT.NUMRECL + 1;
  add_subject("Физика");
  const int biology = physics + 1;
  add_subject("Биология");
  const int ivanov = add_student("ИВАНОВ", physics);
  add_student("ПЕТРОВ", biology);
  const int sidorov = add_student("СИДОРОВ", physics);
  write_protocol("000" + std::to_string(ivanov) + "-01.PRT");
  write_protocol("000" + std::to_string(ivanov) + "-12.PRT");
  write_protocol("000" + std::to_string(sidorov) + "-03.PRT");
  write_protocol("0002-01.PRT");  // ПЕТРОВ's
  auto& s = h.script();
  s.press("Down").press("F8").expect("Удалять предмет Физика?").press("Enter");  // "Нет" by default
  s.expect("2. Физика").press("F8").expect("Удалять предмет Физика?").type("Д");
  s.expect_absent("Физика").press("Esc");
  try {
    app::subjects_list();
  } catch (const support::ProgramExit& e) {
    FAIL() << utf8(e.message);
  }
  ASSERT_EQ(d_.KAT.NUMRECL, 1);
  read_subject(1);
  EXPECT_EQ(subject_text(d_.kat_vars.KN), "Биология");
  EXPECT_EQ(students(), (std::vector<std::string>{"ПЕТРОВ"}));
  EXPECT_FALSE(fs::exists(protocol("0001-01.PRT")));
  EXPECT_FALSE(fs::exists(protocol("0001-12.PRT")));
  EXPECT_FALSE(fs::exists(protocol("0003-03.PRT")));
  EXPECT_TRUE(fs::exists(protocol("0002-01.PRT")));
}

// The student filter selected before a subject is deleted stays selected; when it was the
// deleted subject, none is.
TEST_F(SubjectsList, DeletingTheFilteredSubjectLeavesNoFilterAndAnotherKeepsIt) {
  const int physics = d_.KAT.NUMRECL + 1;
  add_subject("Физика");
  const int biology = physics + 1;
  add_subject("Биология");
  add_subject("Химия");
  add_student("ИВАНОВ", physics);
  add_student("ПЕТРОВ", biology);
  app::SET_KAT_FILTER(biology);
  h.script().press("Down").press("F8").expect("Удалять предмет Физика?").type("Д");  // Биология, Физика,
                                                                                          // Химия
  h.script().press("Esc");
  app::subjects_list();
  EXPECT_EQ(records_.student_view.subject, biology);
  EXPECT_TRUE(d_.PERS.filter_on);
  EXPECT_EQ(d_.PERS.filtered_count(), 1);
  EXPECT_EQ(students(), (std::vector<std::string>{"ПЕТРОВ"}));

  h.script().press("F8").expect("Удалять предмет Биология?").type("Д").press("Esc");
  app::subjects_list();
  EXPECT_EQ(records_.student_view.subject, 0);
  EXPECT_FALSE(d_.PERS.filter_on);
  EXPECT_EQ(d_.PERS.NUMRECL, 0);
  ASSERT_EQ(d_.KAT.NUMRECL, 1);
  read_subject(1);
  EXPECT_EQ(subject_text(d_.kat_vars.KN), "Химия");
}

// The list starts with the recalculation flag clear; a subject changed on its card, if only
// by a credit's name, has every student recomputed when the list is left.
TEST_F(SubjectsList, LeavingAfterAChangeRecomputesTheStudents) {
  const int physics = d_.KAT.NUMRECL + 1;
  add_subject("Физика");
  add_student("ИВАНОВ", physics);
  d_.pers_vars.F.put(d_.PERS, cp("Отл"));  // a grade no result gives any more
  ASSERT_TRUE(db::PUTC_RECORD(d_.PERS));
  s_.recalculation = true;
  h.script().press("Esc");
  app::subjects_list();
  EXPECT_FALSE(s_.recalculation);
  ASSERT_TRUE(db::GET_RECORD(d_.PERS, 1));
  EXPECT_EQ(utf8(d_.pers_vars.F.get(d_.PERS)), "Отл") << "nothing asked for the recalculation";

  h.script().press("Enter").press("Shift-Tab").press("Enter").type("Реферат").press("F2").press("Esc");
  app::subjects_list();
  EXPECT_FALSE(s_.recalculation);
  ASSERT_TRUE(db::GET_RECORD(d_.PERS, 1));
  EXPECT_EQ(d_.pers_vars.F.get(d_.PERS), "");
}

// The students list shows another subject: leaving after a change still recomputes the
// changed subject's students, and the students list keeps its subject.
TEST_F(SubjectsList, LeavingRecomputesTheStudentsWhateverSubjectTheStudentsListShows) {
  const int physics = d_.KAT.NUMRECL + 1;
  add_subject("Физика");
  const int chemistry = d_.KAT.NUMRECL + 1;
  add_subject("Химия");
  add_student("ИВАНОВ", physics);
  d_.pers_vars.F.put(d_.PERS, cp("Отл"));  // a grade no result gives any more
  ASSERT_TRUE(db::PUTC_RECORD(d_.PERS));
  add_student("ПЕТРОВ", chemistry);
  app::SET_KAT_FILTER(chemistry);
  h.script().press("Enter").expect("Физика").press("Shift-Tab").press("Enter").type("Реферат").press("F2");
  h.script().press("Esc");
  app::subjects_list();
  EXPECT_FALSE(s_.recalculation);
  EXPECT_EQ(records_.student_view.subject, chemistry);
  EXPECT_EQ(d_.PERS.filtered_count(), 1);
  app::SET_KAT_FILTER(physics);
  ASSERT_TRUE(db::GET_RECORD(d_.PERS, 1));
  EXPECT_EQ(utf8(d_.pers_vars.P3.get(d_.PERS)), "ИВАНОВ");
  EXPECT_EQ(d_.pers_vars.F.get(d_.PERS), "");
}

}  // namespace
