// A testing station keeps its student's card open while the manager, in another process,
// deletes a topic of his subject, installs another that takes the freed code and gives the
// subject two more topics. The manager's deletion waits for the student held at the station;
// the station, asked for the deleted topic from the card it read before, refuses it with a
// message and stores nothing; its list then counts the subject's topics as they are now.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/records/students/list_position.h"
#include "app/records/students/student_card.h"
#include "app/records/students/student_filter.h"
#include "app/records/students/students_list.h"
#include "app/records/subjects/topic_deletion.h"
#include "app/testing/topics_list.h"
#include "app/workstation_flags.h"
#include "db/records.h"
#include "db/reread.h"
#include "tests/app/records_fixture.h"
#include "tests/app/station_process.h"

namespace {

namespace fs = std::filesystem;
namespace data = app_test::records_data;
using station_process::Workstation;

constexpr const char* kChild = "TopicDeletionChild.Run";
constexpr const char* kRefusal = "\"Алгоритмы\" удалена из предмета. Список тем обновлен.";

platform::Key key(const char* name) { return harness::key_named(name).value(); }

// One question of one right variant, so that a test, if one is run, ends at one Enter.
void write_question_file(const fs::path& dir, const std::string& file) {
  std::ofstream(dir / (file + ".que"), std::ios::binary)
      << platform::utf8_to_cp866("Тема " + file + "\r\n#1. Выберите 1.\r\n+ 1\r\n- 2\r\n");
}

// The station: its student's card opened (his lock taken) before the manager deletes; the
// first topic asked for once the manager waits for him (or has done, when it does not wait);
// then the card left and, once the manager has done, the list of the subject shown.
void run_station(Workstation& w, int student, const fs::path& dir) {
  const station_process::CardForms cards(w.station.runtime, w.s.program_dir);
  app::Databases& d = w.d;
  int p = app::list_position(d.PERS, static_cast<std::uint32_t>(student));
  ASSERT_TRUE(db::GET_CASH(d.PERS, p));
  app::SET_KAT_FILTER(d.pers_vars.PCK.get(d.PERS));
  bool asked = false, refused = false;
  std::string list;
  w.console.answer = [&](const platform::TextScreen& s) {
    if (harness::screen_has(s, kRefusal)) {
      refused = true;
      return key("Enter");
    }
    if (harness::screen_has(s, "Т Е С Т И Р О В А Н И Е")) {
      if (asked) return key("Esc");
      asked = true;
      std::ofstream(dir / "card-open");
      while (!fs::exists(dir / "manager-waits") && !fs::exists(dir / "manager-done"))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return key("Enter");  // the first topic: the deleted one
    }
    if (harness::screen_has(s, "Выберите студента для тестирования.")) {
      list = harness::screen_text(s);
      return key("Esc");
    }
    return key("Enter");  // a test that should not have been run, answered to its end
  };
  app::student_card(p, true, true);
  app::UNLOCK_STUDENT();
  ASSERT_TRUE(harness::wait_for_file(dir / "manager-done"));
  app::students_list(app::Mode::testing);

  EXPECT_TRUE(refused) << "the deleted topic was offered";
  EXPECT_NE(list.find("\"Информатика\" :3 тем"), std::string::npos) << list;
  std::erase_if(w.console.alarms, [](const std::string& a) { return a.find(kRefusal) != std::string::npos; });
}

// The manager: "Алгоритмы" deleted from the topics list (waiting for the student held at the
// station), then a new topic, which takes its code, and the subject given it and "Векторы".
void run_manager(Workstation& w, const fs::path& dir) {
  app::Databases& d = w.d;
  ASSERT_TRUE(harness::wait_for_file(dir / "card-open"));
  w.s.release_topic = app::release_topic;  // as the start-up installs it
  bool deleting = false;
  w.console.answer = [&](const platform::TextScreen& s) {
    if (harness::screen_has(s, "Жду освобождения")) {
      std::ofstream(dir / "manager-waits");
      return key("Space");
    }
    if (harness::screen_has(s, "Удалять тему Алгоритмы?")) return key("Enter");
    if (deleting) return key("Esc");
    deleting = true;
    return key("F8");
  };
  app::TOPICS_LIST();

  const int fresh = data::add_topic(d, "Новая тема");
  d.qls_vars.SFN.put(d.QLS, "NEW");
  ASSERT_TRUE(db::PUTC_RECORD(d.QLS));
  std::vector<int> codes;
  for (const char* name : {"История", "Векторы"})
    for (int p = 1; p <= d.QLS.NUMRECL; ++p)
      if (db::GET_RECORD(d.QLS, p) && data::utf(d.qls_vars.SN.get(d.QLS)) == name)
        codes.push_back(static_cast<int>(d.QLS.HREC));
  ASSERT_EQ(codes.size(), 2u);
  ASSERT_TRUE(db::GET_RECORD(d.KAT, 1));
  data::put_subject(d, {"Информатика", {codes[0], fresh, codes[1]}});
  ASSERT_TRUE(db::PUTC_RECORD(d.KAT));
  std::ofstream(dir / "manager-done");
}

TEST(TopicDeletionChild, Run) {
  const bool started = station_process::run_as_station(
      [](Workstation& w, const std::string& role, int student, const fs::path& dir) {
        if (role == "manager")
          run_manager(w, dir);
        else
          run_station(w, student, dir);
      });
  if (!started) GTEST_SKIP() << "started by the TopicDeletionStations test only";
}

class TopicDeletionStations : public app_test::RecordsTest {};

TEST_F(TopicDeletionStations, AStaleCardsDeletedTopicIsRefusedWhileTheManagerWaitsForTheStudent) {
  const int algorithms = add_topic("Алгоритмы");
  const int history = add_topic("История");
  add_topic("Векторы");
  const fs::path dir = h.data_dir();
  for (const char* file : {"T1", "T2", "T3", "NEW"}) write_question_file(dir, file);
  const int subject = add_subject({"Информатика", {algorithms, history}});
  const int student = add_student({"СТАНЦИЯ", "Иван", "", subject});

  platform::ChildProcess manager = station_process::start_station(kChild, "manager", 0, dir, h.program_dir());
  platform::ChildProcess station =
      station_process::start_station(kChild, "station", student, dir, h.program_dir());
  std::ofstream(dir / "go");
  for (platform::ChildProcess* c : {&station, &manager}) {
    const platform::ChildExit e = c->wait();
    EXPECT_TRUE(e.exited && e.code == 0) << (c == &station ? "the station failed" : "the manager failed");
  }
  EXPECT_TRUE(fs::exists(dir / "manager-waits")) << "the manager did not wait for the student";

  // Read from the files as they are now.
  ASSERT_TRUE(db::reread_list(d_.QLS));
  ASSERT_TRUE(db::reread_list(d_.PERS));
  ASSERT_TRUE(db::GET_RECORD(d_.QLS, data::position_of(d_.QLS, algorithms)));
  EXPECT_EQ(utf(d_.qls_vars.SN.get(d_.QLS)), "Новая тема") << "the code was reused";
  read_student(student);
  for (std::size_t i = 0; i < app::kMaxSubjectTopics; ++i) {
    EXPECT_EQ(d_.pers_vars.PTR[i].get(d_.PERS), 0) << "slot " << i;
    EXPECT_EQ(d_.pers_vars.PTD[i].get(d_.PERS), 0) << "slot " << i;
  }
  EXPECT_EQ(d_.pers_vars.PS.get(d_.PERS), 0);
  for (const auto& e : fs::directory_iterator(dir)) EXPECT_NE(e.path().extension(), ".PRT") << e.path();
}

}  // namespace
