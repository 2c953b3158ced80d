// The demo data directory that `make run` starts on: built by tools/demo_data from data/demo,
// then opened by the program's own start-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/databases.h"
#include "app/session.h"
#include "app/shell/open_databases.h"
#include "app/testing/question_index.h"
#include "db/open.h"
#include "db/records.h"
#include "db/registry.h"
#include "platform/files.h"
#include "support/case.h"
#include "support/strings.h"
#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

struct ToolRun {
  int exit_code = -1;
  std::string output;  // standard output and error
};

ToolRun make_demo_data(const fs::path& sources, const fs::path& target) {
  const fs::path log = target.parent_path() / "demo_data.log";
  const std::string command = "\"" ZUL_BINARY_DIR "/tools/demo_data\" \"" + sources.string() +
                              "\" \"" ZUL_PROGRAM_DIR "\" \"" + target.string() + "\" >\"" + log.string() +
                              "\" 2>&1";
  const int status = std::system(command.c_str());
  ToolRun r;
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(log);
  r.output.assign(std::istreambuf_iterator<char>(in), {});
  return r;
}

const fs::path kSources = fs::path(ZUL_FIXTURES_DIR) / ".." / ".." / "data" / "demo";

class DemoDataTest : public AppTest {
 protected:
  fs::path demo() const { return h.data_dir() / "demo-data"; }
};

TEST_F(DemoDataTest, BuiltDirectoryStartsTheManagerOnItsMenu) {
  const ToolRun r = make_demo_data(kSources, demo());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("6 topics (36 questions), 3 subjects, 30 students, 3 grades"), std::string::npos)
      << r.output;
  // Nothing of the building is left beside it.
  EXPECT_EQ(names_in(h.data_dir()), (std::set<std::string>{"demo-data", "demo_data.log"}));

  h.script()
      .expect_absent("ОШИБКА")
      .expect("Г Л А В Н О Е   М Е Н Ю")
      .press("Esc")
      .expect("Подтвердите выход")
      .press("Enter");
  EXPECT_EQ(run({"LAMPOR", "*", demo().string()}).exit_code, 0);
}

// The databases as the program opens them, with what the topics list, the subject card and
// the student card would have stored.
TEST_F(DemoDataTest, HoldsInstalledTopicsWeightedSubjectsAndNormalisedStudents) {
  ASSERT_EQ(make_demo_data(kSources, demo()).exit_code, 0);
  app::Session s;
  app::SessionScope session_scope(s);
  db::Registry registry;
  db::RegistryScope registry_scope(registry);
  app::Databases d;
  app::DatabasesScope databases_scope(d);
  runtime_.file_mode = 0x42;
  s.program_dir = cp(h.program_dir()) + "/";
  s.data_dir = cp(demo()) + "/";
  app::open_application_databases(s, d);
  EXPECT_FALSE(s.recalculation) << "the grade scale was there already";
  EXPECT_EQ(d.OC.NUMRECL, 3);

  // Every topic is installed: named, counted, and its index usable for its question file.
  ASSERT_EQ(d.QLS.NUMRECL, 6);
  std::map<int, int> questions_of;  // topic code -> SQ
  for (int p = 1; p <= d.QLS.NUMRECL; ++p) {
    ASSERT_TRUE(db::GET_RECORD(d.QLS, p));
    const std::string file = d.qls_vars.SFN.get(d.QLS);
    const int sq = d.qls_vars.SQ.get(d.QLS);
    EXPECT_FALSE(support::trimmed(d.qls_vars.SN.get(d.QLS)).empty()) << file;
    EXPECT_GT(sq, 0) << file;
    EXPECT_EQ(file, support::upcased(file));
    questions_of[static_cast<int>(d.QLS.HREC)] = sq;
    const std::string que = s.data_dir + file + ".que";
    std::uint32_t stamp = 0;
    ASSERT_EQ(platform::file_time(que, stamp), 0) << file;
    std::ifstream ndh(demo() / (file + ".ndh"), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(ndh), {}};
    const app::IndexCheck index = app::check_question_index(
        bytes, stamp, fs::file_size(demo() / (file + ".que")), [](std::uint32_t) { return false; });
    EXPECT_TRUE(index.usable) << file;
    EXPECT_EQ(index.offsets.count, sq) << file;
    EXPECT_FALSE(fs::exists(demo() / (file + ".ERQ"))) << file;
  }

  // Subjects: their topics are existing topics with the question counts of the topics, the
  // credits in use are counted.
  ASSERT_EQ(d.KAT.NUMRECL, 3);
  std::map<int, std::vector<int>> topics_of;  // subject code -> topic codes
  for (int p = 1; p <= d.KAT.NUMRECL; ++p) {
    ASSERT_TRUE(db::GET_RECORD(d.KAT, p));
    const int kkt = d.kat_vars.KKT.get(d.KAT);
    EXPECT_GE(kkt, 1);
    for (int i = 0; i < kkt; ++i) {
      const int code = d.kat_vars.KTC[i].get(d.KAT);
      ASSERT_TRUE(questions_of.count(code)) << code;
      EXPECT_EQ(d.kat_vars.KTQ[i].get(d.KAT), questions_of[code]);
      EXPECT_GE(d.kat_vars.KTH[i].get(d.KAT), 1);
      topics_of[static_cast<int>(d.KAT.HREC)].push_back(code);
    }
    int credits = 0;
    for (const db::TextVar& name : d.kat_vars.KZN) credits += !support::trimmed(name.get(d.KAT)).empty();
    EXPECT_EQ(d.kat_vars.KNP.get(d.KAT), credits);
  }

  // Students: in a subject, names as a card stores them, one empty slot per topic.
  ASSERT_EQ(d.PERS.NUMRECL, 30);
  for (int p = 1; p <= d.PERS.NUMRECL; ++p) {
    ASSERT_TRUE(db::GET_RECORD(d.PERS, p));
    const std::string surname = d.pers_vars.P3.get(d.PERS);
    EXPECT_EQ(surname, support::upcased(surname));
    const std::string first = d.pers_vars.P4.get(d.PERS);
    const std::string initials = d.pers_vars.P6.get(d.PERS);
    ASSERT_FALSE(first.empty()) << platform::cp866_to_utf8(surname);
    EXPECT_EQ(initials[0], first[0]);
    const std::vector<int>& topics = topics_of[d.pers_vars.PCK.get(d.PERS)];
    ASSERT_FALSE(topics.empty()) << platform::cp866_to_utf8(surname);
    for (std::size_t i = 0; i < topics.size(); ++i) {
      EXPECT_EQ(d.pers_vars.PTC[i].get(d.PERS), topics[i]);
      EXPECT_EQ(d.pers_vars.PTR[i].get(d.PERS), 0);
    }
  }
  db::CLOSE_ALL();
}

TEST_F(DemoDataTest, AnExistingDirectoryIsLeftAlone) {
  fs::create_directory(demo());
  touch(demo() / "PERS.DAT");
  const ToolRun r = make_demo_data(kSources, demo());
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.output.find("exists already"), std::string::npos) << r.output;
  EXPECT_EQ(names_in(demo()), std::set<std::string>{"PERS.DAT"});
  EXPECT_EQ(fs::file_size(demo() / "PERS.DAT"), 1u);
}

TEST_F(DemoDataTest, AFaultySourceLeavesNoDirectoryAndSaysWhere) {
  const fs::path sources = h.data_dir() / "sources";
  fs::copy(kSources, sources, fs::copy_options::recursive);
  std::ofstream(sources / "topics" / "HIST.que.txt", std::ios::app)
      << "# Вопрос без верного ответа\n- нет\n- да\n";
  const ToolRun r = make_demo_data(sources, demo());
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.output.find("HIST.que.txt"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("не указан верный ответ в вопросе #6"), std::string::npos) << r.output;
  EXPECT_EQ(names_in(h.data_dir()), (std::set<std::string>{"sources", "demo_data.log"}));
}

}  // namespace
}  // namespace app_test
