// The students list and the student card in the whole program: a student at a testing
// station takes a test from his card, and the manager then sees his result, grades and
// protocol; the testing station's refusal of a passed topic; the manager's keys.
#include <gtest/gtest.h>

#include <fstream>

#include "app/records/students/student_filter.h"
#include "app/records/students/student_rules.h"
#include "app/records/students/students_list.h"
#include "app/shell/card_forms.h"
#include "support/dates.h"
#include "tests/app/program_data_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace data = app_test::records_data;

class StudentsScreens : public app_test::ProgramDataTest {
 protected:
  // A topic of one typed question ("Лена") and a subject with it, weight `weight`; one
  // student, ИВАНОВ, with the given slots.
  void make_data(int weight, std::vector<app_test::SlotSpec> slots = {}, bool retakes = false) {
    with_databases([&](app::Databases& d) {
      topic_ = data::add_river_topic(d, h.data_dir());
      for (app_test::SlotSpec& s : slots) s.code = topic_;
      subject_ = data::add_subject(d, {"География", {{topic_, weight}}});
      if (retakes) {
        ASSERT_TRUE(db::GET_RECORD(d.KAT, 1));
        d.kat_vars.KPER.put(d.KAT, "+");
        ASSERT_TRUE(db::PUTC_RECORD(d.KAT));
      }
      student_ = data::add_student(d, {"ИВАНОВ", "Иван", "", subject_, slots});
    });
  }
  // The student's first slot and final grade as stored.
  app_test::SlotSpec stored_slot(std::string* final_text = nullptr) {
    app_test::SlotSpec slot;
    with_databases([&](app::Databases& d) {
      ASSERT_TRUE(db::GET_RECORD(d.PERS, data::position_of(d.PERS, student_)));
      slot = {d.pers_vars.PTC[0].get(d.PERS), d.pers_vars.PTR[0].get(d.PERS), d.pers_vars.PTD[0].get(d.PERS)};
      if (final_text) *final_text = data::utf(d.pers_vars.F.get(d.PERS));
    });
    return slot;
  }
  fs::path protocol() const {
    char name[32];
    std::snprintf(name, sizeof name, "%04d-%02d.PRT", student_, topic_);
    return h.data_dir() / name;
  }
  int topic_ = 0, subject_ = 0, student_ = 0;
};

TEST_F(StudentsScreens, StudentTakesATestAndTheManagerSeesIt) {
  make_data(1);
  auto& s = h.script();
  // The testing station: his name, his card, the topic, the test.
  s.expect("Выберите студента для тестирования.").expect("ИВАНОВ").press("Enter");
  s.expect("Т Е С Т И Р О В А Н И Е").expect("Выберите несданную тему").expect("Реки").press("Enter");
  s.expect("Будете сдавать тест ?").press("Enter");
  s.expect("Самая длинная река России.").type("Лена").press("Enter");
  s.expect("Результат: 100%").press("Enter");
  // Back on the card, stored already: Esc leaves it, the list, and the station.
  s.expect("Реки").press("Esc");
  s.expect("Выберите студента для тестирования.").press("Esc");
  s.expect("Подтвердите выход").press("Enter");
  run(args("DUNKEL"));
  std::string final_text;
  const std::uint16_t today = support::TODAY(h.clock());
  EXPECT_EQ(stored_slot(&final_text), (app_test::SlotSpec{topic_, 100, today}));
  EXPECT_EQ(final_text, "Отл");
  ASSERT_TRUE(fs::exists(protocol()));

  // The manager: "Учащиеся", the student's row with his grades, his card, the protocol.
  s.press("Down").press("Down").press("Down").press("Enter");
  s.expect("С п и с о к   с т у д е н т о в (1)").expect("Отл").press("Enter");
  s.expect("Р Е Д А К Т И Р О В А Н И Е").press("Tab").press("Tab");
  s.expect_at(12, 32, "1. Реки").expect("100").press("F5");
  s.expect("Протокол тестирования").expect("ИВАНОВ").press("Esc");
  s.press("Esc");  // the card, unchanged
  s.expect("С п и с о к   с т у д е н т о в (1)").press("Esc");
  s.press("Esc").expect("Подтвердите выход").press("Enter");
  run(args("LAMPOR"));
}

TEST_F(StudentsScreens, PassedTopicIsRefusedAtATestingStationUnlessItsWeightIs0) {
  make_data(1, {{0, 70, 300}});
  auto& s = h.script();
  s.press("Enter").expect("Реки").press("Enter");
  s.expect("Эта тема уже сдана. Пересдача - с разрешения администратора").press("Enter");
  s.press("Esc").press("Esc").expect("Подтвердите выход").press("Enter");
  run(args("DUNKEL"));
  EXPECT_EQ(stored_slot(), (app_test::SlotSpec{topic_, 70, 300}));
}

// No test (the greeting declined): the result and date stay as they were.
TEST_F(StudentsScreens, WeightZeroTopicIsOfferedAgainAndADeclinedTestChangesNothing) {
  make_data(0, {{0, 70, 300}});
  auto& s = h.script();
  s.press("Enter").expect("Реки").press("Enter");
  s.expect("Будете сдавать тест ?").press("Right").press("Enter");
  s.press("Esc").press("Esc").expect("Подтвердите выход").press("Enter");
  run(args("DUNKEL"));
  EXPECT_EQ(stored_slot(), (app_test::SlotSpec{topic_, 70, 300}));
}

TEST(StudentRules, RetakeAndOrders) {
  // testing, permission, date, weight -> refused
  EXPECT_TRUE(app::retake_refused(true, "", 300, 1));
  EXPECT_TRUE(app::retake_refused(true, " ", 300, 1));
  EXPECT_FALSE(app::retake_refused(true, "+", 300, 1));
  EXPECT_FALSE(app::retake_refused(true, "", 300, 0));
  EXPECT_FALSE(app::retake_refused(true, "", 0, 1));
  EXPECT_FALSE(app::retake_refused(false, "", 300, 1));
  using app::kOrderByGrade, app::kOrderByName, app::kOrderBySubject;
  EXPECT_EQ(app::next_student_order(kOrderByName, false, true), kOrderBySubject);
  EXPECT_EQ(app::next_student_order(kOrderBySubject, false, true), kOrderByGrade);
  EXPECT_EQ(app::next_student_order(kOrderByGrade, false, true), kOrderByName);
  EXPECT_EQ(app::next_student_order(kOrderByName, false, false), kOrderByGrade);
  EXPECT_EQ(app::next_student_order(kOrderByName, true, true), kOrderByGrade);
  EXPECT_EQ(app::next_student_order(kOrderByName, true, false), kOrderByGrade);
  EXPECT_EQ(app::next_student_order(kOrderByGrade, true, true), kOrderByName);
  // A testing station never reaches the order by final grade.
  for (const bool right : {true, false}) {
    EXPECT_EQ(app::next_student_order(kOrderByName, false, right, true), kOrderBySubject);
    EXPECT_EQ(app::next_student_order(kOrderBySubject, false, right, true), kOrderByName);
    EXPECT_EQ(app::next_student_order(kOrderByName, true, right, true), kOrderByName);
    EXPECT_EQ(app::next_student_order(kOrderByGrade, false, right, true), kOrderByName);
  }
}

}  // namespace

namespace {

// The screens called directly over the databases, with the card forms loaded.
class StudentsListKeys : public app_test::RecordsTest {
 protected:
  StudentsListKeys() {
    app::load_card_forms(forms_);
    const int topic = add_topic("Алгебра");
    algebra_ = add_subject({"Алгебра", {{topic}}});
    physics_ = add_subject({"Физика", {{topic}}});
    add_student({"АБРАМОВ", "", "", algebra_, {}, {}, "Хор"});
    add_student({"БОРИСОВ", "", "", physics_, {}, {}, "Отл"});
    add_student({"ВАСИЛЬЕВ", "", "", algebra_, {}, {}, "Уд"});
  }
  ~StudentsListKeys() override { app::free_card_forms(forms_); }
  int chirps() {
    int n = 0;
    for (const auto& p : h.speaker().played) n += p.tones.size() == 11 && p.tones[0].hz == 10000 ? 1 : 0;
    return n;
  }
  app::Forms& forms_ = program_.forms();
  int algebra_ = 0, physics_ = 0;
};

// Rows of the list: the surname at its column of the all-subjects or one-subject layout.
constexpr int kAllColumn = 5, kOneColumn = 17;  // under "Фамилия"

TEST_F(StudentsListKeys, OrdersWithAndWithoutAFilter) {
  auto& s = h.script();
  const platform::Key alt_f4 = harness::key_named("Alt-F4").value();
  s.expect_at(5, kAllColumn, "АБРАМОВ").expect_at(6, kAllColumn, "БОРИСОВ").press("Right");   // by subject
  s.expect_at(6, kAllColumn, "ВАСИЛЬЕВ").expect_at(7, kAllColumn, "БОРИСОВ").press("Right");  // by grade
  s.expect_at(5, kAllColumn, "БОРИСОВ").expect_at(7, kAllColumn, "АБРАМОВ").press("Left");    // by subject
  s.expect_at(7, kAllColumn, "БОРИСОВ").press("End").press(alt_f4);                           // Физика
  s.expect("Студенты по предмету \"Физика\" :1 тема (1)").press("F5");
  s.expect("С п и с о к   с т у д е н т о в (3)").press("Home").press(alt_f4);
  // Algebra's students by name (the subject order gave way to it); Left and Right toggle
  // between name and final grade.
  s.expect("Студенты по предмету \"Алгебра\"").expect_at(5, kOneColumn, "АБРАМОВ").press("Left");
  s.expect_at(5, kOneColumn, "ВАСИЛЬЕВ").press("Left");
  s.expect_at(5, kOneColumn, "АБРАМОВ").press("Right");
  s.expect_at(5, kOneColumn, "ВАСИЛЬЕВ").press("Right");
  s.expect_at(5, kOneColumn, "АБРАМОВ").press("Esc");
  app::students_list(app::Mode::manager);
  EXPECT_EQ(records_.student_view.order, app::kOrderByName);
}

TEST_F(StudentsListKeys, CardPagesThroughTheViewAndChirpsAtItsEnds) {
  app::SET_KAT_FILTER(algebra_);
  auto& s = h.script();
  s.press("Enter").expect("Р Е Д А К Т И Р О В А Н И Е").expect("АБРАМОВ").press("PgUp");
  s.expect("АБРАМОВ").press("PgDn");
  s.expect("ВАСИЛЬЕВ").press("PgDn");
  s.expect("ВАСИЛЬЕВ").press("Esc");
  s.expect("Студенты по предмету").press("Esc");
  app::students_list(app::Mode::manager);
  EXPECT_EQ(chirps(), 2);
  EXPECT_FALSE(s_.test_flag.lock_record().held());
}

TEST_F(StudentsListKeys, DeletingAStudentHeldElsewhereIsRefused) {
  hold_student_elsewhere(1);
  // The files of the deleted student's tests go with him, the others' stay.
  const std::vector<std::string> his = {"0002-01.PRT", "0002-01.NEW", "0002-03.RUN"};
  const std::vector<std::string> others = {"0001-01.RUN", "0003-02.NEW"};
  for (const auto& names : {his, others})
    for (const std::string& name : names) std::ofstream(h.data_dir() / name) << "x";
  auto& s = h.script();
  s.press("F8").expect("Эта запись заблокирована").press("Enter");
  s.press("Down").press("F8").expect("Удалять студента БОРИСОВ?").press("Enter");
  s.expect("С п и с о к   с т у д е н т о в (2)").press("Esc");
  app::students_list(app::Mode::manager);
  EXPECT_EQ(d_.PERS.NUMRECL, 2);
  EXPECT_EQ(position_of(2), 0);
  for (const std::string& name : his) EXPECT_FALSE(std::filesystem::exists(h.data_dir() / name)) << name;
  for (const std::string& name : others) EXPECT_TRUE(std::filesystem::exists(h.data_dir() / name)) << name;
}

// Deleting every student of the view asks with "Нет" as the default: Enter deletes nobody.
TEST_F(StudentsListKeys, DeletingTheWholeViewNeedsAnExplicitYes) {
  const platform::Key alt_f8 = harness::key_named("Alt-F8").value();
  auto& s = h.script();
  s.press(alt_f8).expect("Удалять 3 студентов по всем предметам?").press("Enter");
  s.expect("С п и с о к   с т у д е н т о в (3)").press(alt_f8).type("Д");
  s.expect("С п и с о к   с т у д е н т о в (0)").press("Esc");
  app::students_list(app::Mode::manager);
  EXPECT_EQ(d_.PERS.NUMRECL, 0);
}

// The manager added a student after this testing station read its list: the station's list
// shows him.
TEST_F(StudentsListKeys, TestingStationListsAStudentAddedElsewhere) {
  read_student(1);
  d_.pers_vars.P3.put(d_.PERS, cp("ГРИГОРЬЕВ"));
  write_disk_record(d_.PERS, "PERS.DAT", 4,
                    std::vector<std::uint8_t>(d_.PERS.record(), d_.PERS.record() + d_.PERS.RECLEN));
  h.script().expect_at(8, kAllColumn, "ГРИГОРЬЕВ").press("Esc");
  app::students_list(app::Mode::testing);
}

// F6 leads to the sheet, Alt-F6 to its table and Alt-F3 to the import (each asks for a
// subject first).
TEST_F(StudentsListKeys, SheetAndImportAreReachedFromTheList) {
  auto& s = h.script();
  s.press("F6").expect("Выберите (F4) предмет, по которому печатать ведомость").press("Enter");
  s.press(harness::key_named("Alt-F6").value())
      .expect("Выберите (F4) предмет, по которому выводить ведомость")
      .press("Enter");
  s.press(harness::key_named("Alt-F3").value())
      .expect("Для ввода из файла нужно установить предмет")
      .press("Enter");
  s.expect("С п и с о к   с т у д е н т о в (3)").press("Esc");
  app::students_list(app::Mode::manager);
}

TEST_F(StudentsListKeys, TestingStationShowsOnlyItsKeys) {
  auto& s = h.script();
  s.expect("Выберите студента для тестирования.").press("F8").press("Enter");
  s.expect(" Т Е С Т И Р О В А Н И Е").press("Tab").press("F2").press("Esc");
  s.expect("Выберите студента для тестирования.").press("Esc");
  app::students_list(app::Mode::testing);
  EXPECT_EQ(d_.PERS.NUMRECL, 3);
}

}  // namespace
