// The whole manager program regrading a topic whose key was mended after the tests: from the
// topics list (Alt-F7), what changes is shown before it is stored, then each student's
// protocol, result and grades are written; the results and grades worked out by hand. A
// question removed from the file leaves every protocol as it was judged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/databases.h"
#include "app/records/students/list_position.h"
#include "app/testing/exam_state.h"
#include "app/testing/protocol.h"
#include "app/testing/scoring.h"
#include "app/testing/variant_plan.h"
#include "app/workstation_flags.h"
#include "db/records.h"
#include "support/random_draw.h"
#include "tests/app/program_data_fixture.h"
#include "tests/app/records/results/regrade_fixture.h"
#include "tests/app/records_fixture.h"
#include "tests/app/station_process.h"

namespace {

namespace fs = std::filesystem;
namespace data = app_test::records_data;
using regrade_fixture::Answer;

class TopicRegrade : public app_test::ProgramDataTest {
 protected:
  TopicRegrade() {
    with_databases([this](app::Databases& d) {
      const regrade_fixture::Made m = regrade_fixture::make_data(d, h.data_dir());
      topic_ = m.topic;
      codes_ = m.codes;
    });
  }

  fs::path protocol(int i) const {
    return h.data_dir() /
           platform::cp866_to_utf8(app::protocol_file_name("", codes_[static_cast<std::size_t>(i)], topic_));
  }

  // From the main menu: the topics list, its file checked again (F5), Alt-F7.
  void regrade() {
    auto& s = h.script();
    s.press("Enter").expect("С п и с о к   у с т а н о в л е н н ы х   т е м").press("F5");
    s.press("Alt-F7").expect("Перепроверка по теме \"Ключ\"");
  }
  void leave_program() {
    h.script().expect("Г Л А В Н О Е   М Е Н Ю").press("Esc").expect("Подтвердите выход").press("Enter");
    EXPECT_EQ(run(args("LAMPOR")).exit_code, 0);
  }

  static constexpr std::uint16_t kDay = regrade_fixture::kDay;
  int topic_ = 0;
  std::vector<int> codes_;
};

TEST_F(TopicRegrade, AMendedKeyIsShownThenStoredWithTheGrades) {
  regrade_fixture::write_question_file(h.data_dir(), regrade_fixture::kMendedKey);
  const std::string unchanged = regrade_fixture::read_text(protocol(2));
  regrade();
  auto& s = h.script();
  // Nothing is written while the change is shown.
  s.act([&] { EXPECT_EQ(regrade_fixture::read_text(protocol(0)), regrade_fixture::protocol_text(0)); });
  s.expect("Протоколов: 5. Результат меняется у 4:");
  s.expect("АНТОНОВ Антон").expect("100% Отл  ->  67% Хор");
  s.expect("БОРИСОВ Борис").expect(" 50%      ->  83% Отл");
  s.expect("ГРИГОРЬЕВ Глеб").expect(" 67% Хор  ->  33%");
  s.expect("ДМИТРИЕВ Денис").expect("  0%      ->  50%");
  s.expect_absent("ВОЛКОВ");
  s.expect("ДМИТРИЕВ Денис: тест завершен досрочно");
  s.press("Enter").expect("Записать новые результаты 4 студентов?").type("Д");
  s.expect("Перепроверка: итог").expect("Записано 4 из 4:").expect("АНТОНОВ Антон").expect("записан");
  s.press("Esc").expect("С п и с о к   у с т а н о в л е н н ы х   т е м").press("Esc");
  leave_program();

  // Worked out by hand (regrade_fixture.h): each student's topic result is his exam, graded
  // by the standard scale.
  const int results[] = {67, 83, 33, 33, 50};
  const char* grades[] = {"Хор", "Отл", "", "", ""};
  with_databases([&](app::Databases& d) {
    for (std::size_t i = 0; i < codes_.size(); ++i) {
      SCOPED_TRACE(regrade_fixture::kStudents[i].surname);
      ASSERT_TRUE(db::GET_RECORD(d.PERS, data::position_of(d.PERS, codes_[i])));
      EXPECT_EQ(d.pers_vars.PTR[0].get(d.PERS), results[i]);
      EXPECT_EQ(d.pers_vars.PTD[0].get(d.PERS), kDay) << "the day of the test stays";
      if (i == 2) continue;  // ВОЛКОВ's record is not written
      EXPECT_EQ(d.pers_vars.PE.get(d.PERS), results[i]);
      EXPECT_EQ(data::utf(d.pers_vars.B.get(d.PERS)), grades[i]);
    }
  });
  EXPECT_EQ(regrade_fixture::read_text(protocol(2)), unchanged);
  for (int i : {0, 1, 3, 4})
    EXPECT_EQ(regrade_fixture::read_text(protocol(i)), regrade_fixture::regraded_text(i)) << i;
  for (const auto& e : fs::directory_iterator(h.data_dir()))
    EXPECT_NE(e.path().extension(), ".NEW") << e.path();
}

TEST_F(TopicRegrade, NoLeavesEverythingAsItWas) {
  regrade_fixture::write_question_file(h.data_dir(), regrade_fixture::kMendedKey);
  regrade();
  auto& s = h.script();
  s.press("Enter").expect("Записать новые результаты 4 студентов?").press("Enter");  // "Нет"
  s.expect("С п и с о к   у с т а н о в л е н н ы х   т е м").press("Esc");
  leave_program();
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(regrade_fixture::read_text(protocol(i)), regrade_fixture::protocol_text(i));
  with_databases([&](app::Databases& d) {
    ASSERT_TRUE(db::GET_RECORD(d.PERS, data::position_of(d.PERS, codes_[0])));
    EXPECT_EQ(d.pers_vars.PTR[0].get(d.PERS), 100);
  });
}

constexpr const char* kChild = "TopicRegradeChild.Run";

// A testing station holding its student's lock (his card open) until the parent writes
// "release-" + his code.
TEST(TopicRegradeChild, Run) {
  const bool started = station_process::run_as_station(
      [](station_process::Workstation& w, const std::string&, int student, const fs::path& dir) {
        ASSERT_TRUE(app::LOCK_STUDENT(app::list_position(w.d.PERS, static_cast<std::uint32_t>(student))));
        std::ofstream(dir / ("held-" + std::to_string(student)));
        EXPECT_TRUE(harness::wait_for_file(dir / ("release-" + std::to_string(student))));
        app::UNLOCK_STUDENT();
        std::ofstream(dir / ("released-" + std::to_string(student)));
      });
  if (!started) GTEST_SKIP() << "started by the TopicRegrade stations test only";
}

// БОРИСОВ and ГРИГОРЬЕВ have their cards open at stations of their own (real processes): the
// regrade asks whether to try again; БОРИСОВ's station lets him go and he is stored, ГРИГОРЬЕВ
// is passed over ("Нет"), reported, and left wholly as he was.
TEST_F(TopicRegrade, AStudentHeldAtAStationIsWaitedForOrPassedOver) {
  regrade_fixture::write_question_file(h.data_dir(), regrade_fixture::kMendedKey);
  const fs::path dir = h.data_dir();
  std::ofstream(dir / "test.FLG");
  const int borisov = codes_[1], grigoriev = codes_[3];
  platform::ChildProcess first =
      station_process::start_station(kChild, "station", borisov, dir, h.program_dir());
  platform::ChildProcess second =
      station_process::start_station(kChild, "station", grigoriev, dir, h.program_dir());
  std::ofstream(dir / "go");
  for (const int student : {borisov, grigoriev})
    ASSERT_TRUE(harness::wait_for_file(dir / ("held-" + std::to_string(student))));

  regrade();
  auto& s = h.script();
  s.press("Enter").expect("Записать новые результаты 4 студентов?").type("Д");
  s.expect("Запись БОРИСОВ Б заблокирована").expect("Повторить ?");
  s.act([&] {
    std::ofstream(dir / ("release-" + std::to_string(borisov)));
    EXPECT_TRUE(harness::wait_for_file(dir / ("released-" + std::to_string(borisov))));
  });
  s.press("Enter");
  s.expect("Запись ГРИГОРЬЕВ Г заблокирована").expect("Повторить ?").type("Н");
  s.expect("Перепроверка: итог").expect("Записано 3 из 4:");
  s.expect("ГРИГОРЬЕВ Глеб").expect("занят на другом рабочем месте - не изменен");
  s.press("Esc").expect("С п и с о к   у с т а н о в л е н н ы х   т е м").press("Esc");
  leave_program();
  std::ofstream(dir / ("release-" + std::to_string(grigoriev)));
  for (platform::ChildProcess* c : {&first, &second}) {
    const platform::ChildExit e = c->wait();
    EXPECT_TRUE(e.exited && e.code == 0) << "a station failed";
  }

  EXPECT_EQ(regrade_fixture::read_text(protocol(1)), regrade_fixture::regraded_text(1));
  EXPECT_EQ(regrade_fixture::read_text(protocol(3)), regrade_fixture::protocol_text(3));
  with_databases([&](app::Databases& d) {
    ASSERT_TRUE(db::GET_RECORD(d.PERS, data::position_of(d.PERS, borisov)));
    EXPECT_EQ(d.pers_vars.PTR[0].get(d.PERS), 83);
    ASSERT_TRUE(db::GET_RECORD(d.PERS, data::position_of(d.PERS, grigoriev)));
    EXPECT_EQ(d.pers_vars.PTR[0].get(d.PERS), 67);
  });
}

// A regrade stopped after БОРИСОВ's store, before his new protocol took the old one's place:
// the next one shows him again and puts the pending protocol in place.
TEST_F(TopicRegrade, ARegradeStoppedBeforeItsRenameIsFinishedByTheNext) {
  regrade_fixture::write_question_file(h.data_dir(), regrade_fixture::kMendedKey);
  with_databases([&](app::Databases& d) {
    ASSERT_TRUE(db::GET_RECORD(d.PERS, data::position_of(d.PERS, codes_[1])));
    d.pers_vars.PTR[0].put(d.PERS, 83);
    ASSERT_TRUE(db::PUTC_RECORD(d.PERS));
  });
  std::ofstream(fs::path(protocol(1)).replace_extension(".NEW"), std::ios::binary)
      << regrade_fixture::regraded_text(1);
  regrade();
  auto& s = h.script();
  s.expect("БОРИСОВ Борис").expect(" 50%      ->  83% Отл");
  s.press("Enter").expect("Записать новые результаты 4 студентов?").type("Д");
  s.expect("Перепроверка: итог").expect("Записано 4 из 4:");
  s.press("Esc").expect("С п и с о к   у с т а н о в л е н н ы х   т е м").press("Esc");
  leave_program();
  EXPECT_EQ(regrade_fixture::read_text(protocol(1)), regrade_fixture::regraded_text(1));
  EXPECT_FALSE(fs::exists(fs::path(protocol(1)).replace_extension(".NEW")));
}

// БОРИСОВ's retake broke off: its protocol waits under the pending name beside his stored
// result, for the retake to go on. The regrade leaves him and that protocol as they are.
TEST_F(TopicRegrade, ARetakeWaitingBesideTheStoredResultIsLeftAsItIs) {
  regrade_fixture::write_question_file(h.data_dir(), regrade_fixture::kMendedKey);
  const fs::path pending = protocol(1).replace_extension(".NEW");
  const std::string retake = "the retake's own protocol\r\n";
  std::ofstream(pending, std::ios::binary) << retake;
  regrade();
  auto& s = h.script();
  s.press("Enter").expect("Записать новые результаты 4 студентов?").type("Д");
  s.expect("Перепроверка: итог")
      .expect("Записано 3 из 4:")
      .expect("БОРИСОВ Борис")
      .expect("идет или прервана пересдача - не изменен");
  s.press("Esc").expect("С п и с о к   у с т а н о в л е н н ы х   т е м").press("Esc");
  leave_program();
  EXPECT_EQ(regrade_fixture::read_text(pending), retake);
  EXPECT_EQ(regrade_fixture::read_text(protocol(1)), regrade_fixture::protocol_text(1));
  with_databases([&](app::Databases& d) {
    ASSERT_TRUE(db::GET_RECORD(d.PERS, data::position_of(d.PERS, codes_[1])));
    EXPECT_EQ(d.pers_vars.PTR[0].get(d.PERS), 50);
  });
}

// The system refuses БОРИСОВ's new protocol (a directory stands in the place of its pending
// file): he stays wholly as he was, said in the report, and the others are stored.
TEST_F(TopicRegrade, AWriteTheSystemRefusesLeavesThatStudentWhollyAsHeWas) {
  regrade_fixture::write_question_file(h.data_dir(), regrade_fixture::kMendedKey);
  const fs::path pending = protocol(1).replace_extension(".NEW");
  fs::create_directory(pending);
  fs::path inside = pending / "x";
  std::ofstream(inside) << "x";  // a directory not empty: nothing renames over it
  regrade();
  auto& s = h.script();
  s.press("Enter").expect("Записать новые результаты 4 студентов?").type("Д");
  s.expect("Перепроверка: итог")
      .expect("Записано 3 из 4:")
      .expect("БОРИСОВ Борис")
      .expect("не записан - не изменен");
  s.press("Esc").expect("С п и с о к   у с т а н о в л е н н ы х   т е м").press("Esc");
  leave_program();
  EXPECT_EQ(regrade_fixture::read_text(protocol(1)), regrade_fixture::protocol_text(1));
  EXPECT_EQ(regrade_fixture::read_text(protocol(0)), regrade_fixture::regraded_text(0));
  with_databases([&](app::Databases& d) {
    ASSERT_TRUE(db::GET_RECORD(d.PERS, data::position_of(d.PERS, codes_[1])));
    EXPECT_EQ(d.pers_vars.PTR[0].get(d.PERS), 50);
    ASSERT_TRUE(db::GET_RECORD(d.PERS, data::position_of(d.PERS, codes_[0])));
    EXPECT_EQ(d.pers_vars.PTR[0].get(d.PERS), 67);
  });
  EXPECT_TRUE(fs::exists(inside));
}

// The typed question taken out along with the mend: the tests drew from three questions, the
// file has two, so no answer can be placed; each protocol is reported and stays.
TEST_F(TopicRegrade, AQuestionRemovedLeavesEveryProtocolAsItWasJudged) {
  regrade_fixture::write_question_file(h.data_dir(), regrade_fixture::kMendedKeyTwoQuestions);
  regrade();
  auto& s = h.script();
  s.expect("Протоколов: 5. Результаты не меняются.").expect("Оставлено как было оценено:");
  s.expect("АНТОНОВ Антон: вопр. ").expect("не сверены с файлом - оценены как были");
  s.press("Esc").expect("С п и с о к   у с т а н о в л е н н ы х   т е м").press("Esc");
  leave_program();
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(regrade_fixture::read_text(protocol(i)), regrade_fixture::protocol_text(i));
}

}  // namespace
