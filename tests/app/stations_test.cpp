// Testing workstations and the manager on one data directory, as real processes: this
// program started again in a child mode (Workstation.Run). Each station takes a student
// through every topic of his subject (his card opened under his lock, the protocol written,
// the result stored), while the manager recalculates every student again and again with a
// grade scale of its own, so that it rewrites the stations' students between their tests.
// At the end every result, date and protocol is there and each record is whole.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/records/list_position.h"
#include "app/records/protocol_files.h"
#include "app/records/recalc.h"
#include "app/records/students.h"
#include "app/records/topic_results.h"
#include "app/testing/grades.h"
#include "db/records.h"
#include "platform/process.h"
#include "platform/spawn.h"
#include "tests/harness/child_files.h"
#include "tests/harness/headless_station.h"
#include "support/dates.h"
#include "support/runtime.h"
#include "tests/app/records_fixture.h"
#include "tests/harness/screen_text.h"

namespace {

namespace fs = std::filesystem;
namespace data = app_test::records_data;

constexpr int kStations = 4;
constexpr int kTopics = 6;

int result_for(int student, int topic) { return 40 + (student * 7 + topic * 13) % 61; }

// A terminal whose user answers every question with Enter (the default button: "Да" to
// "Повторить ?"), and which notes any warning or error box it is shown.
class AnsweringConsole final : public platform::Console {
 public:
  void present(const platform::TextScreen& screen) override {
    const std::string text = harness::screen_text(screen);
    for (const char* bad : {"ПРЕДУПРЕЖДЕНИЕ", "ОШИБКА"})
      if (text.find(bad) != std::string::npos) alarms.push_back(text);
  }
  std::optional<platform::Key> wait_key(int) override {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    return platform::Key{platform::ascii::kEnter, false};
  }
  bool key_waiting() override { return false; }
  void restore() override {}
  void print_after_exit(const std::string&) override {}
  std::vector<std::string> alarms;
};

// A workstation process whose user answers Enter to everything, on the test's directories.
struct Workstation {
  explicit Workstation(app::Mode mode)
      : station(std::make_unique<AnsweringConsole>(), mode,
                platform::utf8_to_cp866(harness::env_text("ZUL_STATION_PROGRAM")) + "/",
                platform::utf8_to_cp866(harness::env_text("ZUL_STATION_DATA")) + "/"),
        answers(static_cast<AnsweringConsole&>(*station.machine->console)), s(station.s), d(station.d) {}
  harness::HeadlessStation station;
  AnsweringConsole& answers;
  app::Session& s;
  app::Databases& d;
};

// A testing station: its student through every topic, one card each.
void run_station(Workstation& w, int student) {
  app::Databases& d = w.d;
  for (int round = 1; round <= kTopics; ++round) {
    int p = app::list_position(d.PERS, static_cast<std::uint32_t>(student));
    ASSERT_TRUE(app::GET_PERS(p, 1)) << "round " << round;
    ASSERT_EQ(d.TMK.NUMRECL, kTopics);
    ASSERT_TRUE(db::GET_RECORD(d.TMK, round));
    const int topic = d.tmk_vars.MKC.get(d.TMK);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the student answers the questions
    std::ofstream(platform::cp866_to_utf8(app::protocol_file_name(w.s.data_dir, student, topic)), std::ios::binary)
        << "result " << result_for(student, topic) << "\r\n";
    ASSERT_TRUE(app::store_topic_result(result_for(student, topic)));
    ASSERT_TRUE(app::put_pers(p, 1)) << "round " << round;
    app::UNLOCK_STUDENT();
  }
}

// The manager: every student recalculated until "stop", on a scale whose grades start 7 %
// higher than the file's.
void run_manager(Workstation& w, const fs::path& dir) {
  app::GradeLookup& g = w.d.grades;
  for (int p = 255; p >= 7; --p) g.grade_of[p] = g.grade_of[p - 7];
  for (int p = 0; p < 7; ++p) g.grade_of[p] = 0;
  int passes = 0;
  while (!fs::exists(dir / "stop")) {
    w.s.recalculation = true;
    app::recalc_view();
    ++passes;
  }
  std::ofstream(dir / "passes") << passes;
}

TEST(Workstation, Run) {
  const std::string role = harness::env_text("ZUL_STATION_ROLE");
  if (role.empty()) GTEST_SKIP() << "started by the Stations test only";
  const fs::path dir = harness::env_text("ZUL_STATION_DATA");
  Workstation w(role == "manager" ? app::Mode::manager : app::Mode::testing);
  std::ofstream(dir / ("ready-" + role + harness::env_text("ZUL_STATION_STUDENT")));
  ASSERT_TRUE(harness::wait_for_file(dir / "go"));
  if (role == "manager") run_manager(w, dir);
  else run_station(w, std::atoi(harness::env_text("ZUL_STATION_STUDENT").c_str()));
  for (const std::string& alarm : w.answers.alarms) ADD_FAILURE() << "a box:\n" << alarm;
}

class Stations : public app_test::RecordsTest {};

TEST_F(Stations, EveryResultStoredWhileTheManagerRecalculates) {
  std::vector<app_test::TopicSpec> topics;
  for (int t = 1; t <= kTopics; ++t) topics.push_back({add_topic("Тема " + std::to_string(t)), t});
  const int subject = add_subject({"Математика", topics});
  std::vector<int> stations, others;
  for (int i = 0; i < kStations; ++i) {
    stations.push_back(add_student({"СТАНЦИЯ" + std::to_string(i), "Иван", "", subject, {}, {}, "?"}));
    others.push_back(add_student({"ДРУГОЙ" + std::to_string(i), "Пётр", "", subject, {{topics[0].code, 77, 3}}, {}, "?"}));
  }

  const std::string self = platform::cp866_to_utf8(platform::own_program_path(nullptr));
  const fs::path dir = h.data_dir();
  const auto start = [&](const std::string& role, int student) {
    platform::ChildProcess child;
    platform::SpawnOptions options;
    options.set_env = {{"ZUL_STATION_ROLE", role},
                       {"ZUL_STATION_STUDENT", std::to_string(student)},
                       {"ZUL_STATION_DATA", dir.string()},
                       {"ZUL_STATION_PROGRAM", h.program_dir().string()}};
    EXPECT_EQ(child.start({self, "--gtest_filter=Workstation.Run"}, options), 0);
    EXPECT_TRUE(harness::wait_for_file(dir / ("ready-" + role + std::to_string(student))));
    return child;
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
      EXPECT_TRUE(data_file_exists(platform::cp866_to_utf8(
          app::protocol_file_name("", student, code))))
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

}  // namespace
