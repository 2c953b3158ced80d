// RECALC.FLG at start-up: the whole program recomputes every student's grades before it
// erases the file.
#include <gtest/gtest.h>

#include "app/databases.h"
#include "app/session.h"
#include "db/open.h"
#include "db/registry.h"
#include "tests/app/app_fixture.h"
#include "tests/app/records_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace data = app_test::records_data;

class StartupRecalc : public app_test::AppTest {
 protected:
  // The databases of the data directory open for the scope of `work`, as the program has them.
  template <class Work>
  void with_databases(Work work) {
    app::Session s;
    app::SessionScope session_scope(s);
    s.program_dir = app_test::cp(h.program_dir()) + "/";
    s.data_dir = app_test::cp(h.data_dir()) + "/";
    db::Registry registry;
    db::RegistryScope registry_scope(registry);
    app::Databases d;
    app::DatabasesScope databases_scope(d);
    runtime_.file_mode = 0x42;
    app::open_application_databases(s, d);
    work(d);
    db::CLOSE_ALL();
  }
};

TEST_F(StartupRecalc, StaleGradesAreRecomputedAndTheFlagFileErased) {
  int student = 0;
  with_databases([&](app::Databases& d) {
    const int topic = data::add_topic(d, "Алгебра");
    const int subject = data::add_subject(d, {"Алгебра", {{topic}}});
    student = data::add_student(d, {"ИВАНОВ", "", "", subject, {{topic, 90, 1}}, {}, "?"});
  });
  touch(h.data_dir() / "RECALC.FLG");
  h.script().expect("Подтвердите выход").press("Enter");
  run(args("DUNKEL"));
  EXPECT_FALSE(fs::exists(h.data_dir() / "RECALC.FLG"));
  with_databases([&](app::Databases& d) {
    ASSERT_TRUE(db::GET_RECORD(d.PERS, data::position_of(d.PERS, student)));
    EXPECT_EQ(data::utf(d.pers_vars.F.get(d.PERS)), "Отл");
  });
}

}  // namespace
