// RECALC.FLG at start-up: the whole program recomputes every student's grades before it
// erases the file.
#include <gtest/gtest.h>

#include "tests/app/program_data_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace data = app_test::records_data;

class StartupRecalc : public app_test::ProgramDataTest {};

TEST_F(StartupRecalc, StaleGradesAreRecomputedAndTheFlagFileErased) {
  int student = 0;
  with_databases([&](app::Databases& d) {
    const int topic = data::add_topic(d, "Алгебра");
    const int subject = data::add_subject(d, {"Алгебра", {{topic}}});
    student = data::add_student(d, {"ИВАНОВ", "", "", subject, {{topic, 90, 1}}, {}, "?"});
  });
  touch(h.data_dir() / "RECALC.FLG");
  h.script().press("Esc").expect("Подтвердите выход").press("Enter");
  run(args("DUNKEL"));
  EXPECT_FALSE(fs::exists(h.data_dir() / "RECALC.FLG"));
  with_databases([&](app::Databases& d) {
    ASSERT_TRUE(db::GET_RECORD(d.PERS, data::position_of(d.PERS, student)));
    EXPECT_EQ(data::utf(d.pers_vars.F.get(d.PERS)), "Отл");
  });
}

}  // namespace
