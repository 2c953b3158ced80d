// The current subject loaded into KAT and TMK: its topics and part weights as stored, and
// its topics as the topics list has them now, at a testing station and after a topic was
// added elsewhere (the rest of the load and save: subjects_test.cpp).
#include <gtest/gtest.h>

#include "app/records/subject_load.h"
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
  EXPECT_EQ(d_.subject_load.exam_weight, 4);
  EXPECT_EQ(d_.subject_load.credit_weight, 5);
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

}  // namespace
