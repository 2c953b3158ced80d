// The import at the manager while testing stations store their students' results, as real
// processes on one data directory (workstation_process.h): each station stores its student's
// card again and again, a topic a round, until the import has ended. At the end every
// imported student is there once and whole, every station's result is there, and the file
// holds exactly the records written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "app/records/import_pers.h"
#include "app/records/list_position.h"
#include "app/records/student_filter.h"
#include "app/records/students.h"
#include "app/records/topic_results.h"
#include "db/records.h"
#include "tests/app/records_fixture.h"
#include "tests/app/workstation_process.h"

namespace {

namespace fs = std::filesystem;
using app_test::Workstation;

constexpr int kStations = 3;
constexpr int kTopics = 3;
constexpr int kImported = 900;

int result_for(int student, int topic) { return 30 + (student * 11 + topic * 17) % 71; }

// A testing station: its student's card, a topic a round, until the parent's "stop" and at
// least one round for every topic.
void run_busy_station(Workstation& w, int student) {
  app::Databases& d = w.d;
  const fs::path dir = app_test::station_env("ZUL_STATION_DATA");
  for (int round = 0; round < kTopics || !fs::exists(dir / "stop"); ++round) {
    int p = app::list_position(d.PERS, static_cast<std::uint32_t>(student));
    ASSERT_TRUE(app::GET_PERS(p, 1)) << "round " << round;
    ASSERT_TRUE(db::GET_RECORD(d.TMK, round % kTopics + 1));
    ASSERT_TRUE(app::store_topic_result(result_for(student, d.tmk_vars.MKC.get(d.TMK))));
    ASSERT_TRUE(app::put_pers(p, 1)) << "round " << round;
    app::UNLOCK_STUDENT();
  }
}

TEST(ImportWorkstation, Run) {
  if (app_test::station_env("ZUL_STATION_ROLE") != "busy") GTEST_SKIP() << "started by the ImportWithStations test only";
  Workstation w(app::Mode::testing);
  ASSERT_TRUE(Workstation::ready_and_go());
  run_busy_station(w, std::atoi(app_test::station_env("ZUL_STATION_STUDENT").c_str()));
  w.report_alarms();
}

class ImportWithStations : public app_test::RecordsTest {};

TEST_F(ImportWithStations, EveryImportedStudentAndEveryResultIsThere) {
  std::vector<app_test::TopicSpec> topics;
  for (int t = 1; t <= kTopics; ++t) topics.push_back({add_topic("Тема " + std::to_string(t)), 1});
  const int tested = add_subject({"Математика", topics});
  const int imported = add_subject({"Физика", {}});
  std::vector<int> stations;
  for (int i = 0; i < kStations; ++i) stations.push_back(add_student({"СТАНЦИЯ" + std::to_string(i), "Иван", "", tested}));
  const fs::path list = h.data_dir() / "l.txt";
  {
    std::ofstream out(list, std::ios::binary);
    for (int i = 0; i < kImported; ++i) out << "Импорт" << i << " Пётр Ильич " << i % 6 << "\n";
  }
  app::SET_KAT_FILTER(imported);
  d_.serv_vars.VANS.put(d_.SERV, cp(list.string()));

  const fs::path dir = h.data_dir();
  std::vector<platform::ChildProcess> children;
  for (int student : stations)
    children.push_back(app_test::start_workstation("ImportWorkstation.Run", "busy", student, dir, h.program_dir()));
  std::ofstream(dir / "go");
  h.script().press("Enter").expect("прочитано " + std::to_string(kImported) + " человек").press("Enter");
  app::IMPORT_PERS();
  std::ofstream(dir / "stop");
  for (platform::ChildProcess& c : children) {
    const platform::ChildExit e = c.wait();
    EXPECT_TRUE(e.exited && e.code == 0) << "a station failed";
  }

  // Read from the file as it is now.
  EXPECT_EQ(fs::file_size(dir / "PERS.DAT"), static_cast<std::uintmax_t>(kStations + kImported) * d_.PERS.RECLEN);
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
