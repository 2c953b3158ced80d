// The current subject loaded into KAT and TMK: its topics and part weights as stored, and
// its topics as the topics list has them now, at a testing station and after a topic was
// added elsewhere (the rest of the load and save: subjects_test.cpp).
#include <gtest/gtest.h>

#include "app/records/results/recalculation.h"
#include "app/records/students/students.h"
#include "app/records/subjects/subject_load.h"
#include "app/workstation_flags.h"
#include "db/records.h"
#include "tests/app/records_fixture.h"

namespace {

class SubjectLoad : public app_test::RecordsTest {
 protected:
  SubjectLoad() {
    algebra_ = add_topic("Алгебра");
    geometry_ = add_topic("Геометрия");
    subject_ = add_subject({"Математика", {{algebra_, 2}, {geometry_, 3}}, {}, 4, 5});
  }
  int stored_topic_count() {
    EXPECT_TRUE(db::GET_RECORD(d_.KAT, app_test::records_data::position_of(d_.KAT, subject_)));
    return d_.kat_vars.KKT.get(d_.KAT);
  }
  int algebra_ = 0, geometry_ = 0, subject_ = 0;
};

TEST_F(SubjectLoad, TopicsWithWeightsAndTheWeightsAsLoaded) {
  ASSERT_TRUE(app::load_subject_by_code(subject_));
  ASSERT_EQ(d_.TMK.NUMRECL, 2);
  ASSERT_TRUE(db::GET_RECORD(d_.TMK, 2));
  EXPECT_EQ(d_.tmk_vars.MKC.get(d_.TMK), geometry_);
  EXPECT_EQ(d_.tmk_vars.MKH.get(d_.TMK), 3);
  EXPECT_EQ(records_.subject_load.exam_weight, 4);
  EXPECT_EQ(records_.subject_load.credit_weight, 5);
  // Code 0, or one past the file: a blank subject.
  ASSERT_TRUE(app::load_subject_by_code(0));
  EXPECT_EQ(d_.TMK.NUMRECL, 0);
  EXPECT_EQ(d_.kat_vars.KVE.get(d_.KAT), 1);
  ASSERT_TRUE(app::load_subject_by_code(77));
  EXPECT_EQ(d_.TMK.NUMRECL, 0);
  EXPECT_EQ(d_.kat_vars.KN.get(d_.KAT), "");
}

// A testing workstation writes no subject: it drops the topic for itself.
TEST_F(SubjectLoad, ATestingWorkstationDropsAVanishedTopicWithoutStoring) {
  s_.mode = app::Mode::testing;
  ASSERT_TRUE(db::DELETE_RECORD(d_.QLS, app_test::records_data::position_of(d_.QLS, algebra_)));
  ASSERT_TRUE(app::load_subject_by_code(subject_));
  EXPECT_EQ(d_.TMK.NUMRECL, 1);
  EXPECT_EQ(stored_topic_count(), 2);
}

// The manager added a topic and gave it to the subject after this workstation read its topics
// list: the topic is found in the list read afresh, not dropped (nor dropped from the subject).
TEST_F(SubjectLoad, ATopicAddedElsewhereIsLookedUpAfresh) {
  db::CLEAR_RECORD(d_.QLS);
  d_.qls_vars.SN.put(d_.QLS, cp("Тригонометрия"));
  const std::vector<std::uint8_t> bytes(d_.QLS.record(), d_.QLS.record() + d_.QLS.RECLEN);
  const int added = static_cast<int>(d_.QLS.NRL) + 1;
  write_disk_record(d_.QLS, "QLS.DAT", added, bytes);
  rewrite_subject(subject_, {"Математика", {{algebra_}, {geometry_}, {added}}});
  ASSERT_TRUE(app::load_subject_by_code(subject_));
  EXPECT_EQ(d_.TMK.NUMRECL, 3);
  EXPECT_FALSE(s_.recalculation);
  EXPECT_EQ(stored_topic_count(), 3);
}

// A topic code past the end of QLS.DAT was not deleted: the topics file lost it (cut or
// emptied). The load leaves it out of TMK and writes nothing, asks for no recalculation, and
// every store keeps it with the subject, and its results with the students; the
// recalculation leaves such a subject's students as they are.
TEST_F(SubjectLoad, ATopicLostToTheTopicsFileStaysWithTheSubjectAndItsResults) {
  constexpr int kLost = 7;
  rewrite_subject(subject_, {"Математика", {{algebra_, 2}, {geometry_, 3}, {kLost, 4}}});
  const int student = add_student(
      {"ИВАНОВ", "Иван", "Иванович", subject_, {{algebra_, 80, 1}, {geometry_, 70, 1}, {kLost, 95, 2}}});
  const std::vector<std::uint8_t> kat = disk_record(d_.KAT, "KAT.DAT", subject_);

  ASSERT_TRUE(app::load_subject_by_code(subject_));
  EXPECT_EQ(d_.TMK.NUMRECL, 2);
  ASSERT_EQ(records_.subject_load.lost_topics.size(), 1u);
  EXPECT_EQ(records_.subject_load.lost_topics[0].code, kLost);
  EXPECT_FALSE(s_.recalculation);
  EXPECT_EQ(disk_record(d_.KAT, "KAT.DAT", subject_), kat) << "loading writes nothing";
  EXPECT_NE(utf(app::lost_topics_warning()).find("Тем этого предмета нет в файле тем"), std::string::npos);

  // The recalculation passes the student over (his grades would be reckoned without the lost
  // topic).
  const std::vector<std::uint8_t> before = disk_record(d_.PERS, "PERS.DAT", student);
  s_.recalculation = true;
  app::RECALC();
  EXPECT_EQ(disk_record(d_.PERS, "PERS.DAT", student), before);

  // His card stored: the lost topic's result goes on after his subject's topics.
  int n = position_of(student);
  ASSERT_TRUE(app::GET_PERS(n, app::kLoadStudent));
  ASSERT_TRUE(app::put_pers(n, app::kRewriteStudent));
  app::UNLOCK_STUDENT();
  read_student(student);
  const app::PersVars& v = d_.pers_vars;
  EXPECT_EQ(v.PTC[0].get(d_.PERS), algebra_);
  EXPECT_EQ(v.PTR[0].get(d_.PERS), 80);
  EXPECT_EQ(v.PTC[1].get(d_.PERS), geometry_);
  EXPECT_EQ(v.PTC[2].get(d_.PERS), kLost);
  EXPECT_EQ(v.PTR[2].get(d_.PERS), 95);

  // The subject stored: the lost topic after the others, with its weight.
  ASSERT_TRUE(app::load_subject_by_code(subject_));
  int p = app_test::records_data::position_of(d_.KAT, subject_);
  ASSERT_TRUE(app::PUT_KAT(p, app::kRewriteSubject));
  EXPECT_EQ(stored_topic_count(), 3);
  EXPECT_EQ(d_.kat_vars.KTC[2].get(d_.KAT), kLost);
  EXPECT_EQ(d_.kat_vars.KTH[2].get(d_.KAT), 4);
}

}  // namespace
