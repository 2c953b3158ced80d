// The application's databases opened at start-up, the grade scale and its lookup.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/databases.h"
#include "app/session.h"
#include "app/shell/open_databases.h"
#include "app/testing/grades.h"
#include "app/workstation_flags.h"
#include "db/codifier.h"
#include "db/open.h"
#include "db/records.h"
#include "db/registry.h"
#include "platform/cp866.h"
#include "support/fatal.h"
#include "support/runtime.h"
#include "tests/app/databases_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::utf8_to_cp866;

class OpenDatabases : public app_test::DatabasesTest {
 protected:
  OpenDatabases() {
    std::ofstream(h.program_dir() / "nazv") << utf8_to_cp866("Школа №1") << "\r\nsecond line\r\n";
  }

  bool data_file(const std::string& name) const { return fs::exists(h.data_dir() / name); }
  void add_grade(const std::string& utf8, int minimum) {
    db::CLEAR_RECORD(d_.OC);
    d_.oc_vars.ZC.put(d_.OC, utf8_to_cp866(utf8));
    d_.oc_vars.ZMP.put(d_.OC, minimum);
    ASSERT_TRUE(db::APPEND_RECORD(d_.OC));
  }
  std::string grade(int percent) {
    return platform::cp866_to_utf8(app::GRADE_TEXT(static_cast<std::uint8_t>(percent)));
  }
};

TEST_F(OpenDatabases, EveryFileInItsOrderWithIndexesLinksAndTheInstitutionName) {
  app::open_application_databases(s_, d_);
  const db::DBFILE* order[] = {&d_.OC, &d_.SERV, &d_.QLS, &d_.KAT, &d_.TMK, &d_.PERS};
  ASSERT_EQ(registry_.count(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(registry_.LISTFILE()[i], i + 1);
    EXPECT_EQ(registry_.file(i + 1), order[i]);
  }
  EXPECT_EQ(d_.QLS.NINDEX, 2);
  EXPECT_EQ(d_.PERS.NINDEX, 2);
  EXPECT_EQ(d_.QLS.CURINDEX, 0);
  EXPECT_EQ(d_.PERS.CURINDEX, 0);
  EXPECT_EQ(d_.QLS.MAXREC, 99);
  EXPECT_EQ(d_.KAT.MAXREC, 20);
  EXPECT_EQ(d_.PERS.MAXREC, 1000);
  EXPECT_EQ(d_.TMK.MODE, db::TMM);
  EXPECT_EQ(d_.SERV.MODE, db::MEM);
  ASSERT_EQ(d_.TMK.link_count, 1);
  EXPECT_EQ(d_.TMK.links[0].master_slot, d_.QLS.SLOT);
  ASSERT_EQ(d_.PERS.link_count, 1);
  EXPECT_EQ(d_.PERS.links[0].master_slot, d_.KAT.SLOT);
  EXPECT_EQ(d_.QLS.users[0].delete_rule, 1);
  EXPECT_EQ(d_.KAT.users[0].delete_rule, 0);
  EXPECT_EQ(d_.serv_vars.VNAZV.get(d_.SERV), utf8_to_cp866("Школа №1"));
  // Every table resolved against the installed descriptors, down to their last variables.
  EXPECT_EQ(d_.oc_vars.ZMP.number(), d_.OC.NLIT);
  EXPECT_EQ(d_.serv_vars.VBK.number(), d_.SERV.NLIT);
  EXPECT_EQ(d_.qls_vars.SMP.number(), d_.QLS.NLIT);
  EXPECT_EQ(d_.kat_vars.KNP.number(), d_.KAT.NLIT);
  EXPECT_EQ(d_.tmk_vars.MKD.number(), d_.TMK.NLIT);
  EXPECT_EQ(d_.pers_vars.PDT.number(), d_.PERS.NLIT);
  EXPECT_EQ(d_.pers_vars.PTD[9].type(), db::kTypeD);
  for (const char* n : {"OC.DAT", "QLS.DAT", "KAT.DAT", "PERS.DAT"}) EXPECT_TRUE(data_file(n)) << n;
  for (const char* n : {"SERV.DAT", "TMK.DAT"}) EXPECT_FALSE(data_file(n)) << n;
  // An empty grade scale got the standard one, and the results are to be recomputed.
  EXPECT_EQ(d_.OC.NUMRECL, 3);
  EXPECT_TRUE(s_.recalculation);
  EXPECT_EQ(app::student_physical_number(1), 0u);  // no students yet
}

TEST_F(OpenDatabases, StandardScaleLookup) {
  app::open_application_databases(s_, d_);
  const struct {
    int percent;
    const char* text;
  } cases[] = {{0, ""},     {50, ""},    {51, "Уд"},   {66, "Уд"},  {67, "Хор"},
               {80, "Хор"}, {81, "Отл"}, {100, "Отл"}, {255, "Отл"}};
  for (const auto& c : cases) EXPECT_EQ(grade(c.percent), c.text) << c.percent;
  // A single grade at 50.
  while (d_.OC.NUMRECL) ASSERT_TRUE(db::DELETE_RECORD(d_.OC, 1));
  add_grade("Зач", 50);
  app::BUILD_GRADE_LOOKUP();
  EXPECT_EQ(grade(49), "");
  EXPECT_EQ(grade(50), "Зач");
  EXPECT_EQ(grade(100), "Зач");
  // Grades given out of order are taken by ascending minimum; a minimum counts by its low
  // 8 bits.
  add_grade("5", 90);
  add_grade("4", 70);
  app::BUILD_GRADE_LOOKUP();
  EXPECT_EQ(grade(69), "Зач");
  EXPECT_EQ(grade(75), "4");
  EXPECT_EQ(grade(95), "5");
  EXPECT_EQ(d_.grades.count, 3);
  // 266 is the highest minimum, and from its low 8 bits (10) up it overwrites the others.
  add_grade("X", 256 + 10);
  app::BUILD_GRADE_LOOKUP();
  EXPECT_EQ(grade(9), "");
  EXPECT_EQ(grade(10), "X");
  EXPECT_EQ(grade(95), "X");
}

TEST_F(OpenDatabases, AScaleAlreadyThereIsKeptAndStandardReplacesIt) {
  app::open_application_databases(s_, d_);
  while (d_.OC.NUMRECL) ASSERT_TRUE(db::DELETE_RECORD(d_.OC, 1));
  add_grade("Да", 40);
  db::CLOSE_ALL();
  registry_.closing_down = false;
  s_.recalculation = false;
  app::Databases again;
  app::DatabasesScope scope(again);
  app::open_application_databases(s_, again);
  EXPECT_EQ(again.OC.NUMRECL, 1);
  EXPECT_FALSE(s_.recalculation);
  EXPECT_EQ(platform::cp866_to_utf8(app::GRADE_TEXT(45)), "Да");
  app::STANDARD_GRADES();
  EXPECT_TRUE(s_.recalculation);
  EXPECT_EQ(again.OC.NUMRECL, 3);
  EXPECT_EQ(again.OC.NRL, 3u);  // the deleted numbers were taken again
  EXPECT_EQ(platform::cp866_to_utf8(app::GRADE_TEXT(45)), "");
  db::CLOSE_ALL();
}

TEST_F(OpenDatabases, RebuildNoticeIsAMessageBoxOverTheSavedScreen) {
  // 500 students (all empty records) make the open of PERS rebuild with the notice.
  const int reclen = 135;
  std::ofstream(h.data_dir() / "PERS.DAT", std::ios::binary) << std::string(500 * reclen, '\0');
  app::install_index_notice(registry_);
  auto show = registry_.show_notice;
  std::vector<std::string> seen;
  registry_.show_notice = [&](const std::string& text, const std::string& path) {
    show(text, path);
    seen.push_back(h.row(5) + "|" + h.row(6) + "|" + h.row(7) + "|" + h.row(8) + "|" + h.row(9));
  };
  app::open_application_databases(s_, d_);
  ASSERT_EQ(seen.size(), 3u) << seen[0];  // the main index and the two extra ones
  EXPECT_NE(seen[0].find("Ж Д И Т Е."), std::string::npos) << seen[0];
  EXPECT_NE(seen[0].find("Восстанавливаю индекс"), std::string::npos) << seen[0];
  // The index file's name as it is, its "/" kept and not breaking the line.
  EXPECT_NE(seen[0].find(h.data_dir().string() + "/PERS.I00"), std::string::npos) << seen[0];
  EXPECT_NE(seen[2].find("PERS.IG"), std::string::npos) << seen[2];
  EXPECT_FALSE(h.screen_has("Восстанавливаю"));  // the screen is given back
  EXPECT_EQ(d_.PERS.NUMRECL, 500);
  EXPECT_EQ(app::student_physical_number(500), d_.PERS.LISTMAP[499]);
  EXPECT_EQ(app::student_physical_number(501), 0u);
}

TEST_F(OpenDatabases, DeleteRulesOfTheTwoLinks) {
  app::open_application_databases(s_, d_);
  // A topic in a subject's working list, a subject with a student.
  db::CLEAR_RECORD(d_.QLS);
  d_.qls_vars.SN.put(d_.QLS, "T");
  ASSERT_TRUE(db::APPEND_RECORD(d_.QLS));
  db::CLEAR_RECORD(d_.TMK);
  ASSERT_TRUE(db::SET_CC(d_.TMK));
  ASSERT_TRUE(db::APPEND_RECORD(d_.TMK));
  db::CLEAR_RECORD(d_.KAT);
  d_.kat_vars.KN.put(d_.KAT, "S");
  ASSERT_TRUE(db::APPEND_RECORD(d_.KAT));
  db::CLEAR_RECORD(d_.PERS);
  d_.pers_vars.P3.put(d_.PERS, "P");
  ASSERT_TRUE(db::SET_CC(d_.PERS));
  ASSERT_TRUE(db::APPEND_RECORD(d_.PERS));
  const db::IntVar& pck = d_.pers_vars.PCK;
  EXPECT_EQ(pck.get(d_.PERS), 1);
  ASSERT_TRUE(db::GET_RECORD(d_.PERS, 1));
  EXPECT_EQ(d_.kat_vars.KN.get(d_.KAT), "S");  // the subject comes with the student
  ASSERT_TRUE(db::DELETE_RECORD(d_.QLS, 1));
  EXPECT_EQ(d_.TMK.NUMRECL, 0);
  ASSERT_TRUE(db::DELETE_RECORD(d_.KAT, 1));
  EXPECT_EQ(d_.PERS.NUMRECL, 1);
  ASSERT_TRUE(db::GET_RECORD(d_.PERS, 1));
  EXPECT_EQ(pck.get(d_.PERS), 0);
}

TEST_F(OpenDatabases, ADescriptorWithoutAVariableTheProgramUsesStopsTheStartNamingIt) {
  // The installed descriptors have every variable; QLS with SMP renamed opens (the name is
  // in none of its lists) but lacks a variable of the topics' table.
  std::fstream def(h.program_dir() / "QLS.DEF", std::ios::in | std::ios::out | std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(def)), std::istreambuf_iterator<char>());
  const std::size_t at = bytes.find(std::string("\x03SMP", 4));
  ASSERT_NE(at, std::string::npos);
  def.seekp(static_cast<std::streamoff>(at + 3));
  def.put('X');
  def.close();
  std::string message;
  try {
    app::open_application_databases(s_, d_);
  } catch (const support::ProgramExit& e) {
    message = e.message;
  }
  EXPECT_EQ(message, "VARIABLE SMP NOT FOUND IN " + s_.data_dir + "QLS");
}

}  // namespace
