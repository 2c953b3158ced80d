// The whole manager program: from the main menu a subject is created with topics, a weight
// and a credit, saved, opened again and deleted.
#include <gtest/gtest.h>

#include "app/databases.h"
#include "db/records.h"
#include "tests/app/program_data_fixture.h"

namespace {

using SubjectsSession = app_test::ProgramDataTest;

TEST_F(SubjectsSession, ASubjectIsCreatedReopenedAndDeletedFromTheMainMenu) {
  with_databases([](app::Databases& d) {
    for (const char* name : {"Алгебра", "Геометрия"}) {
      db::CLEAR_RECORD(d.QLS);
      d.qls_vars.SN.put(d.QLS, app_test::cp(std::string(name)));
      d.qls_vars.SQ.put(d.QLS, 10);
      ASSERT_TRUE(db::APPEND_RECORD(d.QLS));
    }
  });
  auto& s = h.script();
  s.press("Down").press("Down").press("Enter").expect("С П И С О К   П Р Е Д М Е Т О В");
  s.press("F3").type("Физика").press("Tab").press("Enter");  // Алгебра assigned
  s.press("Tab").type("3").press("Tab");                     // its weight
  s.type("2").press("Enter").type("Реферат").press("Enter").type("40").press("F2");
  s.expect("1. Физика").expect("║ 1   ║1").press("Enter");
  s.expect("Физика").expect("Реферат").expect("Алгебра                    3    10").press("Esc");
  s.press("F8").expect("Удалять предмет Физика?").press("Enter").expect_absent("Физика");
  s.press("Esc").expect("Г Л А В Н О Е   М Е Н Ю").press("Esc").expect("Подтвердите выход").press("Enter");
  EXPECT_EQ(run(args("LAMPOR")).exit_code, 0);
  with_databases([](app::Databases& d) { EXPECT_EQ(d.KAT.NUMRECL, 0); });
}

}  // namespace
