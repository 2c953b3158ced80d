// Testing workstations and the manager on one data directory, as real processes: this
// program started again in a child mode (Workstation.Run). Each station takes a student
// through every topic of his subject (his card opened under his lock, the protocol written,
// the result stored), while the manager recalculates every student again and again with a
// grade scale of its own, so that it rewrites the stations' students between their tests.
// At the end every result, date and protocol is there and each record is whole. And the
// manager imports a student list while the stations store their students' cards again and
// again: every imported student is there once and whole, every station's result kept.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "app/records/import/import_pers.h"
#include "app/records/results/protocol_files.h"
#include "app/records/results/recalculation.h"
#include "app/records/results/topic_results.h"
#include "app/records/students/list_position.h"
#include "app/records/students/student_filter.h"
#include "app/records/students/students.h"
#include "app/testing/grades.h"
#include "app/testing/protocol.h"
#include "db/records.h"
#include "support/dates.h"
#include "support/runtime.h"
#include "tests/app/records_fixture.h"
#include "tests/app/station_process.h"
#include "tests/harness/child_files.h"

namespace {

namespace fs = std::filesystem;
namespace data = app_test::records_data;

constexpr int kStations = 4;
constexpr int kTopics = 6;

int result_for(int student, int topic) { return 40 + (student * 7 + topic * 13) % 61; }

using station_process::Workstation;

// A testing station: its student through every topic, one card each.
void run_station(Workstation& w, int student) {
  app::Databases& d = w.d;
  for (int round = 1; round <= kTopics; ++round) {
    int p = app::list_position(d.PERS, static_cast<std::uint32_t>(student));
    ASSERT_TRUE(app::GET_PERS(p, app::kLoadStudent)) << "round " << round;
    ASSERT_EQ(d.TMK.NUMRECL, kTopics);
    ASSERT_TRUE(db::GET_RECORD(d.TMK, round));
    const int topic = d.tmk_vars.MKC.get(d.TMK);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the student answers the questions
    std::ofstream(platform::cp866_to_utf8(app::protocol_file_name(w.s.data_dir, student, topic)),
                  std::ios::binary)
        << "result " << result_for(student, topic) << "\r\n";
    ASSERT_TRUE(app::store_topic_result(result_for(student, topic)));
    ASSERT_TRUE(app::put_pers(p, app::kRewriteStudent)) << "round " << round;
    app::UNLOCK_STUDENT();
  }
}

// The manager: every student recalculated until "stop", on a scale whose grades start 7 %
// higher than the file's.
void run_manager(Workstation& w, const fs::path& dir) {
  station_process::shift_grades(w.d.grades, 7);
  int passes = 0;
  while (!fs::exists(dir / "stop")) {
    w.s.recalculation = true;
    app::recalc_view();
    ++passes;
  }
  std::ofstream(dir / "passes") << passes;
}

// A testing station during the import: its student's card, a topic a round, until the
// parent's "stop" and at least one round for every topic.
void run_busy_station(Workstation& w, int student, const fs::path& dir) {
  app::Databases& d = w.d;
  for (int round = 0; round < kTopics || !fs::exists(dir / "stop"); ++round) {
    int p = app::list_position(d.PERS, static_cast<std::uint32_t>(student));
    ASSERT_TRUE(app::GET_PERS(p, app::kLoadStudent)) << "round " << round;
    ASSERT_TRUE(db::GET_RECORD(d.TMK, round % kTopics + 1));
    ASSERT_TRUE(app::store_topic_result(result_for(student, d.tmk_vars.MKC.get(d.TMK))));
    ASSERT_TRUE(app::put_pers(p, app::kRewriteStudent)) << "round " << round;
    app::UNLOCK_STUDENT();
  }
}

TEST(Workstation, Run) {
  const bool started = station_process::run_as_station(
      [](Workstation& w, const std::string& role, int student, const fs::path& dir) {
        if (role == "manager")
          run_manager(w, dir);
        else if (role == "busy")
          run_busy_station(w, student, dir);
        else
          run_station(w, student);
      });
  if (!started) GTEST_SKIP() << "started by the Stations test only";
}

class Stations : public app_test::RecordsTest {};

TEST_F(Stations, EveryResultStoredWhileTheManagerRecalculates) {
  std::vector<app_test::TopicSpec> topics;
  for (int t = 1; t <= kTopics; ++t) topics.push_back({add_topic("Тема " + std::to_string(t)), t});
  const int subject = add_subject({"Математика", topics});
  std::vector<int> stations, others;
  for (int i = 0; i < kStations; ++i) {
    stations.push_back(add_student({"СТАНЦИЯ" + std::to_string(i), "Иван", "", subject, {}, {}, "?"}));
    others.push_back(
        add_student({"ДРУГОЙ" + std::to_string(i), "Пётр", "", subject, {{topics[0].code, 77, 3}}, {}, "?"}));
  }

  const fs::path dir = h.data_dir();
  const auto start = [&](const std::string& role, int student) {
    return station_process::start_station("Workstation.Run", role, student, dir, h.program_dir());
  };
  platform::ChildProcess manager = start("manager", 0);
  std::vector<platform::ChildProcess> children;
  for (int student : stations) children.push_back(start("station", student));
  std::ofstream(dir / "go");
  for (platform::ChildProcess& c : children) {
    const platform::ChildExit e = c.wait();
    EXPECT_TRUE(e.exited && e.code == 0) << "a station failed";
  }
  std::ofstream(dir / "stop");
  const platform::ChildExit e = manager.wait();
  EXPECT_TRUE(e.exited && e.code == 0) << "the manager failed";
  int passes = 0;
  std::ifstream(dir / "passes") >> passes;
  EXPECT_GT(passes, 0);

  // Read from the file as it is now.
  const std::uint16_t today = support::TODAY();
  const app::PersVars& v = d_.pers_vars;
  for (int student : stations) {
    SCOPED_TRACE("student " + std::to_string(student));
    read_student(student);
    EXPECT_EQ(text(v.P3).rfind("СТАНЦИЯ", 0), 0u);
    EXPECT_EQ(text(v.P6), "И");
    EXPECT_EQ(v.PCK.get(d_.PERS), subject);
    EXPECT_EQ(v.PS.get(d_.PERS), kTopics);
    int sum = 0, weights = 0;
    for (int t = 0; t < kTopics; ++t) {
      const int code = v.PTC[t].get(d_.PERS);
      const int weight = topics[static_cast<std::size_t>(code - topics[0].code)].weight;
      EXPECT_EQ(v.PTR[t].get(d_.PERS), result_for(student, code)) << "topic " << code;
      EXPECT_EQ(v.PTD[t].get(d_.PERS), today) << "topic " << code;
      EXPECT_TRUE(data_file_exists(platform::cp866_to_utf8(app::protocol_file_name("", student, code))))
          << "protocol of topic " << code;
      sum += weight * v.PTR[t].get(d_.PERS);
      weights += weight;
    }
    const int exam = static_cast<int>(std::lround(static_cast<double>(sum) / weights));
    EXPECT_EQ(v.PE.get(d_.PERS), exam);
    // The grade of one scale or the other, whichever recalculated last.
    const std::string grade = text(v.F);
    EXPECT_TRUE(grade == utf(app::GRADE_TEXT(static_cast<std::uint8_t>(exam))) ||
                grade == utf(app::GRADE_TEXT(static_cast<std::uint8_t>(exam - 7))))
        << grade;
  }
  for (int student : others) {
    read_student(student);
    EXPECT_EQ(v.PTR[0].get(d_.PERS), 77);
    EXPECT_EQ(v.PTD[0].get(d_.PERS), 3);
    EXPECT_EQ(text(v.F), "");  // recomputed: the other topics have no result
  }
  // Nothing appended, nothing deleted, no record torn.
  EXPECT_EQ(fs::file_size(dir / "PERS.DAT"), static_cast<std::uintmax_t>(2 * kStations) * d_.PERS.RECLEN);
}

TEST_F(Stations, AListImportedWhileTheStationsStoreTheirCards) {
  constexpr int kImported = 900;
  std::vector<app_test::TopicSpec> topics;
  for (int t = 1; t <= kTopics; ++t) topics.push_back({add_topic("Тема " + std::to_string(t)), 1});
  const int tested = add_subject({"Математика", topics});
  const int imported = add_subject({"Физика", {}});
  std::vector<int> stations;
  for (int i = 0; i < kStations; ++i)
    stations.push_back(add_student({"СТАНЦИЯ" + std::to_string(i), "Иван", "", tested}));
  const fs::path dir = h.data_dir();
  {
    std::ofstream out(dir / "l.txt", std::ios::binary);
    for (int i = 0; i < kImported; ++i) out << "Импорт" << i << " Пётр Ильич " << i % 6 << "\n";
  }
  app::SET_KAT_FILTER(imported);
  d_.serv_vars.VANS.put(d_.SERV, cp((dir / "l.txt").string()));

  std::vector<platform::ChildProcess> children;
  for (int student : stations)
    children.push_back(
        station_process::start_station("Workstation.Run", "busy", student, dir, h.program_dir()));
  std::ofstream(dir / "go");
  h.script().press("Enter").expect("прочитано " + std::to_string(kImported) + " человек").press("Enter");
  app::IMPORT_PERS();
  std::ofstream(dir / "stop");
  for (platform::ChildProcess& c : children) {
    const platform::ChildExit e = c.wait();
    EXPECT_TRUE(e.exited && e.code == 0) << "a station failed";
  }

  // Read from the file as it is now: no record lost, none torn, none added twice.
  EXPECT_EQ(fs::file_size(dir / "PERS.DAT"),
            static_cast<std::uintmax_t>(kStations + kImported) * d_.PERS.RECLEN);
  app::SET_KAT_FILTER(0);
  const app::PersVars& v = d_.pers_vars;
  std::map<std::string, int> names;  // imported surname -> times
  for (int p = 1; p <= d_.PERS.NUMRECL; ++p) {
    ASSERT_TRUE(db::GET_RECORD(d_.PERS, p));
    if (v.PCK.get(d_.PERS) != imported) continue;
    const std::string surname = utf(v.P3.get(d_.PERS));
    ++names[surname];
    EXPECT_EQ(text(v.P4) + " " + text(v.P5) + " " + text(v.P6), "Пётр Ильич ПИ") << surname;
    EXPECT_EQ(v.PZ[0].get(d_.PERS), std::stoi(surname.substr(std::string("ИМПОРТ").size())) % 6) << surname;
  }
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kImported));
  for (const auto& [surname, times] : names) EXPECT_EQ(times, 1) << surname;
  for (int student : stations) {
    SCOPED_TRACE("student " + std::to_string(student));
    read_student(student);
    EXPECT_EQ(v.PS.get(d_.PERS), kTopics);
    for (int t = 0; t < kTopics; ++t)
      EXPECT_EQ(v.PTR[t].get(d_.PERS), result_for(student, v.PTC[t].get(d_.PERS))) << "slot " << t;
  }
}

}  // namespace
