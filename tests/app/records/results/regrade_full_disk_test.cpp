// A regrade whose record store the system refuses half-way (the file-size limit of a child
// process running the whole program, set once the change is shown: PERS.DAT may be written
// only below ДМИТРИЕВ's record): the students before him are stored, he is left wholly as he
// was (his protocol as his test wrote it, no pending file, his result), and the closing
// report says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "db/records.h"
#include "tests/app/one_question_fixture.h"
#include "tests/app/records/results/regrade_fixture.h"
#include "tests/harness/file_size_limit.h"

namespace {

namespace fs = std::filesystem;
namespace data = app_test::records_data;

constexpr int kSkipped = 77;  // the child's exit code when the system refuses the limit
constexpr const char* kLimitVariable = "ZUL_REGRADE_LIMIT";

class RegradeFullDisk : public app_test::OneQuestionTest {
 protected:
  fs::path protocol_of(int student) const {
    return dir() / platform::cp866_to_utf8(app::protocol_file_name("", student, topic_));
  }
};

TEST_F(RegradeFullDisk, Child) {
  if (!in_child()) GTEST_SKIP() << "started by RegradeFullDisk tests only";
  const std::uintmax_t limit = std::strtoull(harness::env_text(kLimitVariable).c_str(), nullptr, 10);
  auto& s = h.script();
  s.press("Enter").expect("С п и с о к   у с т а н о в л е н н ы х   т е м").press("F5");
  s.press("Alt-F7").expect("Перепроверка по теме \"Ключ\"").expect("Результат меняется у 4:");
  s.act([limit] {
    if (!harness::limit_file_size(limit)) std::_Exit(kSkipped);
  });
  s.press("Enter").expect("Записать новые результаты 4 студентов?").type("Д");
  s.expect("Карточка не записана: ").expect("(39) Нет места на диске").press("Enter");
  s.expect("Перепроверка: итог").expect("Записано 3 из 4:");
  s.expect("ДМИТРИЕВ Денис").expect("не записан - не изменен");
  s.act([] { ASSERT_TRUE(harness::lift_file_size_limit()); });
  s.press("Esc").expect("С п и с о к   у с т а н о в л е н н ы х   т е м").press("Esc");
  s.expect("Г Л А В Н О Е   М Е Н Ю").press("Esc").expect("Подтвердите выход").press("Enter");
  EXPECT_EQ(run_on_dir("LAMPOR").exit_code, 0);
}

TEST_F(RegradeFullDisk, AStoreRefusedHalfWayLeavesThatStudentWhollyAsHeWas) {
  regrade_fixture::Made m;
  std::uintmax_t limit = 0;
  with_databases([&](app::Databases& d) {
    m = regrade_fixture::make_data(d, dir());
    // Below ДМИТРИЕВ's record: the records before his end there.
    limit = static_cast<std::uintmax_t>(m.codes[4] - 1) * d.PERS.RECLEN;
  });
  topic_ = m.topic;
  regrade_fixture::write_question_file(dir(), regrade_fixture::kMendedKey);
  platform::ChildProcess child =
      start_child("RegradeFullDisk.Child", {{kLimitVariable, std::to_string(limit)}});
  const platform::ChildExit end = child.wait();
  ASSERT_TRUE(end.exited);
  if (end.code == kSkipped) GTEST_SKIP() << "no file-size limit on this system";
  EXPECT_EQ(end.code, 0) << "the child's checks failed";

  for (const int i : {0, 1, 3})
    EXPECT_EQ(regrade_fixture::read_text(protocol_of(m.codes[static_cast<std::size_t>(i)])),
              regrade_fixture::regraded_text(i));
  EXPECT_EQ(regrade_fixture::read_text(protocol_of(m.codes[4])), regrade_fixture::protocol_text(4));
  for (const auto& e : fs::directory_iterator(dir())) EXPECT_NE(e.path().extension(), ".NEW") << e.path();
  with_databases([&](app::Databases& d) {
    for (const int i : {0, 4}) {
      const regrade_fixture::Student& s = regrade_fixture::kStudents[i];
      ASSERT_TRUE(db::GET_RECORD(d.PERS, data::position_of(d.PERS, m.codes[static_cast<std::size_t>(i)])));
      EXPECT_EQ(d.pers_vars.PTR[0].get(d.PERS), i == 4 ? s.result : s.mended) << s.surname;
    }
  });
}

}  // namespace
