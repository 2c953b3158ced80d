// RECALC.FLG at start-up: the whole program recomputes every student's grades before it
// erases the file.
#include <gtest/gtest.h>

#include "app/shell/startup_files.h"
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

// The start-up's files are found as DOS finds names, whatever their case; one look at the
// directory finds them all.
TEST_F(StartupRecalc, TheSignalFilesAreFoundInAnyCase) {
  int student = 0;
  with_databases([&](app::Databases& d) {
    const int topic = data::add_topic(d, "Алгебра");
    const int subject = data::add_subject(d, {"Алгебра", {{topic}}});
    student = data::add_student(d, {"ИВАНОВ", "", "", subject, {{topic, 90, 1}}, {}, "?"});
  });
  touch(h.data_dir() / "recalc.flg");
  touch(h.data_dir() / "Zeron.Flg");
  const app::StartupFiles found = app::find_startup_files(app_test::cp(h.data_dir()) + "/");
  EXPECT_TRUE(found.recalc && found.zeron);
  EXPECT_FALSE(found.deletion || found.student_limit);
  h.script().press("Esc").expect("Подтвердите выход").press("Enter");
  run(args("DUNKEL"));
  EXPECT_FALSE(fs::exists(h.data_dir() / "recalc.flg"));
  EXPECT_FALSE(fs::exists(h.data_dir() / "Zeron.Flg"));
  with_databases([&](app::Databases& d) {
    ASSERT_TRUE(db::GET_RECORD(d.PERS, data::position_of(d.PERS, student)));
    EXPECT_EQ(data::utf(d.pers_vars.F.get(d.PERS)), "Отл");
  });
}

}  // namespace
