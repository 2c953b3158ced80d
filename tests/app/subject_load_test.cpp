// The current subject loaded on a workstation whose topics list is older than the subject.
#include <gtest/gtest.h>

#include "app/records/subject_load.h"
#include "db/records.h"
#include "tests/app/records_fixture.h"

namespace {

class SubjectLoadElsewhere : public app_test::RecordsTest {};

// The manager added a topic and gave it to the subject after this workstation read its topics
// list: the topic is found in the list read afresh, not dropped (nor dropped from the subject).
TEST_F(SubjectLoadElsewhere, ATopicAddedElsewhereIsLookedUpAfresh) {
  const int algebra = add_topic("Алгебра");
  const int subject = add_subject({"Математика", {{algebra}}});
  db::CLEAR_RECORD(d_.QLS);
  d_.qls_vars.SN.put(d_.QLS, cp("Тригонометрия"));
  const std::vector<std::uint8_t> bytes(d_.QLS.record(), d_.QLS.record() + d_.QLS.RECLEN);
  const int added = static_cast<int>(d_.QLS.NRL) + 1;
  write_disk_record(d_.QLS, "QLS.DAT", added, bytes);
  rewrite_subject(subject, {"Математика", {{algebra}, {added}}});
  ASSERT_TRUE(app::load_subject_by_code(subject));
  EXPECT_EQ(d_.TMK.NUMRECL, 2);
  EXPECT_FALSE(s_.recalculation);
  ASSERT_TRUE(db::GET_RECORD(d_.KAT, app_test::records_data::position_of(d_.KAT, subject)));
  EXPECT_EQ(d_.kat_vars.KKT.get(d_.KAT), 2);
}

}  // namespace
