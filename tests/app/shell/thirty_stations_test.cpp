// A lab of thirty testing stations and the manager on one data directory, as real processes
// (this program started again on ThirtyStationsChild.Run). Each station takes real tests of
// its own student the way the testing mode does (his card opened under his lock, a topic,
// TAKE_TEST answered by key, the result stored, the lock released), while the manager reads
// and pages the students list, opens and stores cards and recalculates again and again.
// Afterwards every result, date, grade and protocol is in the files, no record is torn, and
// no station waited for a lock longer than a retry needs. Then the same with stations killed
// in the middle of their tests: the files open, every record is whole, the protocols hold
// every answer judged before the kill, the teacher's monitor shows each test broken off, and
// each goes on at another station to the protocol and result of a test never broken off.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "app/records/results/protocol_files.h"
#include "app/records/results/recalculation.h"
#include "app/records/results/tests_monitor.h"
#include "app/records/results/topic_results.h"
#include "app/records/students/list_position.h"
#include "app/records/students/students.h"
#include "app/records/students/students_list.h"
#include "app/testing/exam.h"
#include "app/testing/grades.h"
#include "app/testing/protocol.h"
#include "app/testing/question_reader.h"
#include "app/testing/resume_state.h"
#include "app/workstation_flags.h"
#include "db/lock_wait.h"
#include "db/records.h"
#include "db/reread.h"
#include "support/dates.h"
#include "support/runtime.h"
#include "tests/app/records_fixture.h"
#include "tests/app/station_process.h"
#include "ui/boxes.h"

namespace {

namespace fs = std::filesystem;
using station_process::Workstation;

constexpr int kStations = 30;
constexpr int kTopics = 4;
constexpr int kQuestions = 10;  // of each topic, all asked (the subject asks for 10)
constexpr int kGradeShift = 7;  // the manager's scale
constexpr const char* kChild = "ThirtyStationsChild.Run";

// A topic's question file: every third question typed (the answer 2q), the others chosen,
// with one correct variant or two.
std::string question_file(int topic) {
  std::string text = "Тема " + std::to_string(topic) + "\r\n";
  for (int q = 1; q <= kQuestions; ++q) {
    const std::string n = std::to_string(q);
    if (q % 3 == 0)
      text += "#" + n + ". Сколько будет " + n + " + " + n + "?\r\n+ " + std::to_string(2 * q) + "\r\n";
    else if (q % 3 == 1)
      text += "#" + n + ". Выберите " + n + ".\r\n- " + std::to_string(q + 1) + "\r\n+ " + n + "\r\n- " +
              std::to_string(q + 2) + "\r\n";
    else
      text += "#" + n + ". Выберите чётные.\r\n+ 2\r\n- 3\r\n+ 4\r\n- 5\r\n";
  }
  return platform::utf8_to_cp866(text);
}

std::string station_file(const fs::path& dir, const std::string& what, const std::string& role, int student,
                         int topic = 0) {
  return (dir / (what + "-" + role + "-" + std::to_string(student) + "-" + std::to_string(topic))).string();
}

// One answer as the student noted it before giving it: its points and the protocol line due.
struct Note {
  double points = 0;
  std::string line;  // CP866
};

std::vector<Note> read_notes(const fs::path& dir, const std::string& role, int student, int topic) {
  std::vector<Note> notes;
  std::ifstream in(station_file(dir, "notes", role, student, topic), std::ios::binary);
  for (std::string l; std::getline(in, l);) {
    const std::size_t tab = l.find('\t');
    if (tab != std::string::npos) notes.push_back({std::stod(l.substr(0, tab)), l.substr(tab + 1)});
  }
  return notes;
}

// The place k of the question a note answers (its protocol line's first field).
int place_of(const Note& n) { return std::atoi(n.line.substr(0, 4).c_str()); }

// The per cent a whole test of these answers comes to.
int percent_of(const std::vector<Note>& notes) {
  double score = 0;
  for (const Note& n : notes) score += n.points;
  return static_cast<int>(std::lround(score / kQuestions * 100));
}

// The student at a station: takes the test offered, answers each question by key (right,
// wrong or, on a question of two correct variants, half right, by a rule of his number and
// the question's place), and notes each answer in the notes file, flushed before the key
// that gives it.
class Student {
 public:
  explicit Student(int student) : student_(student) {}

  void start_test(const std::string& notes) {
    notes_ = std::ofstream(notes, std::ios::binary | std::ios::app);
    k_ = 0;
    keys_.clear();
  }

  platform::Key key(const platform::TextScreen& screen) {
    const std::string text = harness::screen_text(screen);
    const platform::Key enter{platform::ascii::kEnter, false};
    if (text.find("Будете сдавать тест ?") != std::string::npos) return enter;
    if (text.find("Продолжить тест ?") != std::string::npos) return enter;
    if (text.find("Конец опроса") != std::string::npos) return enter;
    if (text.find("заблокирована") != std::string::npos) {  // held a moment by the manager
      if (!retry_locked) unexpected.push_back(text);
      return retry_locked ? enter : platform::Key{platform::ascii::kEsc, false};
    }
    const std::string header = harness::row_text(screen, 1);
    const std::size_t at = header.find("Вопрос #");
    int q = 0, k = 0;
    if (at != std::string::npos &&
        std::sscanf(header.c_str() + at + std::strlen("Вопрос #"), "%d (%d", &q, &k) == 2 && k != k_)
      plan(k, q);
    if (keys_.empty()) {
      unexpected.push_back(text);
      return enter;
    }
    const platform::Key key = keys_.front();
    keys_.pop_front();
    if (keys_.empty()) notes_ << note_ << '\n' << std::flush;  // the answer is given with this key
    return key;
  }

  bool retry_locked = true;
  std::vector<std::string> unexpected;

 private:
  void plan(int k, int q) {
    k_ = k;
    const app::QuestionLayout& r = app::question_reader().layout();
    const int how = (student_ + k) % 4;  // 0 wrong, 3 half right where it can be, else right
    std::string mark, answer;
    double points = 0;
    if (r.variants < 2) {
      answer = how == 0 ? "0" : std::to_string(2 * q);
      for (char c : answer) keys_.push_back({static_cast<std::uint8_t>(c), false});
      keys_.push_back({platform::ascii::kEnter, false});
      points = how == 0 ? 0 : 1;
      mark = how == 0 ? "-" : "+";
    } else {
      std::vector<int> right, wrong;
      for (int v = 1; v <= r.variants; ++v)
        (r.correct[static_cast<std::size_t>(v)] ? right : wrong).push_back(v);
      std::array<bool, app::kMaxVariants> marks{};
      std::vector<int> chosen = how == 0                       ? std::vector<int>{wrong[0]}
                                : how == 3 && right.size() > 1 ? std::vector<int>{right[0]}
                                                               : right;
      for (int v : chosen) {
        marks[static_cast<std::size_t>(v - 1)] = true;
        keys_.push_back({static_cast<std::uint8_t>(app::variant_letter(v)), false});
      }
      if (r.correct_count != 1) keys_.push_back({platform::ascii::kEnter, false});
      if (how == 0) {
        mark = "-";
      } else if (chosen.size() < right.size()) {
        mark = std::to_string(chosen.size()) + "/" + std::to_string(right.size());
        points = static_cast<double>(chosen.size()) / static_cast<double>(right.size());
      } else {
        mark = "+";
        points = 1;
      }
      answer = app::marked_variants_text(
          std::span<const bool>(marks.data(), static_cast<std::size_t>(r.variants)));
    }
    note_ = std::to_string(points) + "\t" + app::protocol_question_line(k, q, mark, answer);
  }

  int student_;
  std::ofstream notes_;
  int k_ = 0;
  std::deque<platform::Key> keys_;
  std::string note_;
};

void report_waits(const fs::path& dir, const std::string& role, int student) {
  const db::LockWaitRecord r = db::lock_wait_record();
  std::ofstream(station_file(dir, "waits", role, student))
      << r.waits << " " << r.ran_out << " " << r.longest_ms;
}

// The round (a place in the student's topics, "TMK") of the test his killed station broke off,
// 1 when none was.
int broken_off_round(app::Databases& d, const std::string& data_dir, int student) {
  for (int r = 1; r <= d.TMK.NUMRECL; ++r)
    if (db::GET_RECORD(d.TMK, r) &&
        fs::exists(platform::cp866_to_utf8(app::resume_file_name(data_dir, student, d.tmk_vars.MKC.get(d.TMK)))))
      return r;
  return 1;
}

// A testing station: its student through `topics` topics of his subject, each a card taken
// under his lock, the test, the result stored, the lock released. A retake takes the test the
// killed station broke off, and goes on with it.
void run_station(Workstation& w, const std::string& role, int student, int topics, const fs::path& dir) {
  app::Databases& d = w.d;
  Student answers(student);
  answers.retry_locked = role == "station";  // a retake finds nobody holding him
  w.console.answer = [&](const platform::TextScreen& s) { return answers.key(s); };
  for (int round = 1; round <= topics; ++round) {
    int p = app::list_position(d.PERS, static_cast<std::uint32_t>(student));
    ASSERT_TRUE(app::GET_PERS(p, app::kLoadStudent)) << "round " << round;
    ASSERT_TRUE(db::GET_RECORD(d.TMK, role == "retake" ? broken_off_round(d, w.s.data_dir, student) : round));
    const int topic = d.tmk_vars.MKC.get(d.TMK);
    ASSERT_TRUE(db::GET_RECORD(d.QLS, app::list_position(d.QLS, static_cast<std::uint32_t>(topic))));
    answers.start_test(station_file(dir, "notes", role, student, topic));
    std::int16_t result = -1;
    app::TAKE_TEST(static_cast<std::uint16_t>(student), static_cast<std::uint16_t>(d.QLS.NOWrecL),
                   static_cast<std::uint16_t>(d.tmk_vars.MKQ.get(d.TMK)), result);
    ASSERT_GE(result, 0) << "round " << round;
    ASSERT_TRUE(app::store_topic_result(result));
    ASSERT_TRUE(app::put_pers(p, app::kRewriteStudent)) << "round " << round;
    app::UNLOCK_STUDENT();
    std::ofstream(station_file(dir, "done", role, student, topic));
  }
  for (const std::string& s : answers.unexpected) ADD_FAILURE() << "the student did not expect:\n" << s;
}

// The manager until "stop" (and at least twice): the students list by keys (read afresh,
// paged, a student's card opened and stored, a student held at a station passed over), then
// every student recalculated on the manager's own scale.
void run_manager(Workstation& w, const fs::path& dir) {
  const station_process::CardForms cards(w.station.runtime, w.s.program_dir);
  station_process::shift_grades(w.d.grades, kGradeShift);
  const auto key = [](const char* name) { return harness::key_named(name).value(); };
  std::deque<platform::Key> keys;
  int stored = 0;
  std::vector<std::string> unexpected;
  w.console.answer = [&](const platform::TextScreen& s) {
    if (harness::screen_has(s, "заблокирована")) return key("Esc");  // "Повторить ?": no
    if (keys.empty()) {
      unexpected.push_back(harness::screen_text(s));
      return key("Esc");
    }
    const platform::Key k = keys.front();
    keys.pop_front();
    if (k == key("F2") && harness::screen_has(s, "Р Е Д А К Т И Р О В А Н И Е")) ++stored;
    return k;
  };
  db::DBFILE& pers = w.d.PERS;
  const app::PersVars& v = w.d.pers_vars;
  int passes = 0;
  for (; passes < 2 || !fs::exists(dir / "stop"); ++passes) {
    keys = {key("F2"), key("PgDn"), key("PgUp")};
    for (int down = 0; down < passes % kStations; ++down) keys.push_back(key("Down"));
    for (const char* name : {"Enter", "F2", "Esc"}) keys.push_back(key(name));
    app::students_list(app::Mode::manager);
    ASSERT_TRUE(keys.empty()) << "pass " << passes;
    // The list's lines, as the list reads them, whole.
    ASSERT_EQ(pers.NUMRECL, kStations);
    for (int p = 1; p <= pers.NUMRECL; ++p) {
      ASSERT_TRUE(db::GET_CASH(pers, p));
      ASSERT_EQ(platform::cp866_to_utf8(v.P3.get(pers)).rfind("СТАНЦИЯ", 0), 0u) << "position " << p;
      ASSERT_EQ(platform::cp866_to_utf8(v.P6.get(pers)), "ИИ") << "position " << p;
    }
    w.s.recalculation = true;
    app::recalc_view();
  }
  for (const std::string& screen : unexpected) ADD_FAILURE() << "the manager did not expect:\n" << screen;
  std::ofstream(dir / "passes") << passes << " " << stored;
}

TEST(ThirtyStationsChild, Run) {
  const bool started = station_process::run_as_station(
      [](Workstation& w, const std::string& role, int student, const fs::path& dir) {
        if (role == "manager")
          run_manager(w, dir);
        else
          run_station(w, role, student, role == "station" ? kTopics : 1, dir);
        report_waits(dir, role, student);
      });
  if (!started) GTEST_SKIP() << "started by the ThirtyStations tests only";
}

// The lab's files: the topics with their question files, a subject of them (weights 1 and 2,
// no feedback), the students; and its processes.
class ThirtyStations : public app_test::RecordsTest {
 protected:
  ThirtyStations() {
    for (int t = 1; t <= kTopics; ++t) {
      const int code = app_test::records_data::add_topic(d_, "Тема " + std::to_string(t), kQuestions);
      std::ofstream(dir_ / (platform::cp866_to_utf8(support::trimmed(d_.qls_vars.SFN.get(d_.QLS))) + ".que"),
                    std::ios::binary)
          << question_file(t);
      topics_.push_back({code, t});
    }
    subject_ = add_subject({"Математика", topics_});
    for (int i = 0; i < kStations; ++i)
      students_.push_back(add_student({"СТАНЦИЯ" + std::to_string(i), "Иван", "Ильич", subject_}));
  }

  platform::ChildProcess start(const std::string& role, int student) {
    return station_process::start_station(kChild, role, student, dir_, h.program_dir());
  }
  static bool finished(platform::ChildProcess& c) {
    const platform::ChildExit e = c.wait();
    return e.exited && e.code == 0;
  }
  void stop_manager(platform::ChildProcess& manager) {
    std::ofstream(dir_ / "stop");
    EXPECT_TRUE(finished(manager)) << "the manager failed";
    int passes = 0, stored = 0;
    std::ifstream(dir_ / "passes") >> passes >> stored;
    EXPECT_GE(passes, 2);
    EXPECT_GT(stored, 0) << "the manager stored no card";
    std::printf("the manager: %d passes through the list and the recalculation, %d cards stored\n", passes,
                stored);
    expect_no_long_wait("manager", 0);
  }

  // The station's lock waits: none ran out, the longest below the shorter limit (the journal's).
  void expect_no_long_wait(const std::string& role, int student) {
    std::int64_t waits = -1, ran_out = -1, longest = -1;
    std::ifstream(station_file(dir_, "waits", role, student)) >> waits >> ran_out >> longest;
    EXPECT_GE(waits, 0) << role << " " << student << " reported no waits";
    EXPECT_EQ(ran_out, 0) << role << " " << student;
    EXPECT_LT(longest, 1000) << role << " " << student;
    longest_wait_ = std::max(longest_wait_, longest);
    waits_ += waits;
  }

  // The protocol's lines (CP866); a last line cut short of its line end is left out.
  std::vector<std::string> protocol(int student, int topic) const {
    std::ifstream in(platform::cp866_to_utf8(app::protocol_file_name(s_.data_dir, student, topic)),
                     std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(bytes.substr(at, end - at));
    return lines;
  }

  // The header of the student's protocol of the topic, then a line for each answer noted
  // (all of them, or all but the last of a test cut short), then the result line when the
  // test was whole. Returns the per cent the answers come to.
  // The answers of the student's test on the topic: a retake that went on with a test its
  // station broke off counts the answers stored before the kill (those before the first the
  // retake gave; all of them when it gave none: the test had ended) and its own.
  std::vector<Note> notes_of(const std::string& role, int student, int topic) const {
    std::vector<Note> notes = read_notes(dir_, role, student, topic);
    if (role != "retake") return notes;
    std::vector<Note> before = read_notes(dir_, "station", student, topic);
    const int first = notes.empty() ? kQuestions + 1 : place_of(notes.front());
    std::erase_if(before, [&](const Note& n) { return place_of(n) >= first; });
    before.insert(before.end(), notes.begin(), notes.end());
    return before;
  }

  int expect_protocol(const std::string& role, int i, int topic, bool whole) {
    const std::vector<Note> notes = notes_of(role, students_[static_cast<std::size_t>(i)], topic);
    const std::vector<std::string> lines = protocol(students_[static_cast<std::size_t>(i)], topic);
    SCOPED_TRACE("protocol of topic " + std::to_string(topic) + ": " + testing::PrintToString(lines));
    if (whole) {
      EXPECT_EQ(notes.size(), static_cast<std::size_t>(kQuestions));
    }
    if (notes.empty()) return -1;
    const std::size_t judged = whole ? notes.size() : notes.size() - 1;
    EXPECT_GE(lines.size(), 5 + judged);
    if (lines.size() < 5 + judged) return -1;
    EXPECT_EQ(utf(lines[0]), "СТАНЦИЯ" + std::to_string(i) + " Иван Ильич");
    EXPECT_EQ(utf(lines[1]).rfind("Тема " + std::to_string(topic - topics_[0].code + 1) + " ", 0), 0u);
    EXPECT_NE(utf(lines[2]).find("; " + std::to_string(kQuestions) + " вопр /без ограничения времени./"),
              std::string::npos);
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], std::string(app::kProtocolHeader));
    for (std::size_t k = 0; k < judged; ++k) EXPECT_EQ(lines[5 + k], notes[k].line) << "answer " << k + 1;
    if (!whole) return -1;
    const int percent = percent_of(notes);
    EXPECT_EQ(lines.size(), 6u + kQuestions);
    EXPECT_EQ(utf(lines.back()), "Результат: " + std::to_string(percent) + "%");
    return percent;
  }

  // The student's record as whole as it was written: his names and subject, and for each
  // topic no result, or the one his whole test came to, of today, with the grades on it.
  // Returns the topics with a result.
  int expect_whole_record(int i) {
    const int student = students_[static_cast<std::size_t>(i)];
    SCOPED_TRACE("student " + std::to_string(i));
    read_student(student);
    const app::PersVars& v = d_.pers_vars;
    EXPECT_EQ(text(v.P3), "СТАНЦИЯ" + std::to_string(i));
    EXPECT_EQ(text(v.P4) + " " + text(v.P5) + " " + text(v.P6), "Иван Ильич ИИ");
    EXPECT_EQ(v.PCK.get(d_.PERS), subject_);
    int results = 0, sum = 0, weights = 0;
    for (std::size_t t = 0; t < topics_.size(); ++t) {
      const int code = v.PTC[t].get(d_.PERS);
      const int result = v.PTR[t].get(d_.PERS);
      const int date = v.PTD[t].get(d_.PERS);
      if (code == 0 || date == 0) {
        EXPECT_EQ(result, 0) << "slot " << t;
        EXPECT_FALSE(fs::exists(station_file(dir_, "done", "station", student, topics_[t].code)))
            << "slot " << t;
        continue;
      }
      EXPECT_EQ(code, topics_[t].code) << "slot " << t;
      EXPECT_EQ(date, support::TODAY()) << "slot " << t;
      EXPECT_EQ(result, percent_of(read_notes(dir_, "station", student, code))) << "topic " << code;
      ++results;
      sum += result * topics_[t].weight;
      weights += topics_[t].weight;
    }
    EXPECT_EQ(v.PS.get(d_.PERS), results);
    for (std::size_t t = topics_.size(); t < app::kMaxSubjectTopics; ++t)
      EXPECT_EQ(v.PTC[t].get(d_.PERS) + v.PTR[t].get(d_.PERS) + v.PTD[t].get(d_.PERS), 0) << "slot " << t;
    // No credits: none scored, the credit part "-", the final the exam's.
    for (const db::IntVar& score : v.PZ) EXPECT_EQ(score.get(d_.PERS), 0);
    EXPECT_EQ(v.PZP.get(d_.PERS), 0);
    EXPECT_EQ(text(v.D), "-");
    EXPECT_EQ(v.PI.get(d_.PERS), v.PE.get(d_.PERS));
    EXPECT_EQ(text(v.F), text(v.B));
    const int final_date = v.PDT.get(d_.PERS);
    EXPECT_TRUE(final_date == 0 || final_date == support::TODAY()) << final_date;
    if (results == kTopics) {
      const int exam = static_cast<int>(std::lround(static_cast<double>(sum) / weights));
      EXPECT_EQ(v.PE.get(d_.PERS), exam);
      // The grade of one scale or the other, whichever stored him last.
      const std::string grade = text(v.F);
      EXPECT_TRUE(grade == utf(app::GRADE_TEXT(static_cast<std::uint8_t>(exam))) ||
                  grade == utf(app::GRADE_TEXT(static_cast<std::uint8_t>(exam - kGradeShift))))
          << grade;
    } else {
      EXPECT_EQ(v.PE.get(d_.PERS), 0);
    }
    return results;
  }

  void expect_file_of_students() {
    EXPECT_EQ(fs::file_size(dir_ / "PERS.DAT"), static_cast<std::uintmax_t>(kStations) * d_.PERS.RECLEN);
  }

  const fs::path dir_ = h.data_dir();
  std::vector<app_test::TopicSpec> topics_;
  int subject_ = 0;
  std::vector<int> students_;
  std::int64_t longest_wait_ = 0, waits_ = 0;
};

TEST_F(ThirtyStations, EveryTestStoredWhileTheManagerWorksWithTheList) {
  platform::ChildProcess manager = start("manager", 0);
  std::vector<platform::ChildProcess> stations;
  for (int student : students_) stations.push_back(start("station", student));
  std::ofstream(dir_ / "go");
  // The teacher's monitor while they test: the tests under way, each a question of its own.
  std::size_t most_running = 0;
  const auto all_done = [&] {
    for (int student : students_)
      if (!fs::exists(station_file(dir_, "done", "station", student, topics_.back().code))) return false;
    return true;
  };
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       !all_done() && std::chrono::steady_clock::now() < end;) {
    std::size_t running = 0;
    for (const app::TestNow& t : app::tests_now(s_.data_dir)) {
      running += t.running ? 1 : 0;
      EXPECT_LE(t.state.done, kQuestions);
      EXPECT_FALSE(t.state.station.empty());
    }
    most_running = std::max(most_running, running);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::printf("the monitor saw up to %zu tests under way at once\n", most_running);
  EXPECT_GT(most_running, 1u);
  for (std::size_t i = 0; i < stations.size(); ++i) {
    EXPECT_TRUE(finished(stations[i])) << "station " << i << " failed";
    expect_no_long_wait("station", students_[i]);
  }
  stop_manager(manager);
  EXPECT_TRUE(app::tests_now(s_.data_dir).empty()) << "every test stored, none is left under way";

  // Read from the files as they are now.
  for (int i = 0; i < kStations; ++i) {
    EXPECT_EQ(expect_whole_record(i), kTopics) << "student " << i;
    read_student(students_[static_cast<std::size_t>(i)]);
    for (int t = 0; t < kTopics; ++t) {
      const int code = d_.pers_vars.PTC[t].get(d_.PERS);
      EXPECT_EQ(expect_protocol("station", i, code, true), d_.pers_vars.PTR[t].get(d_.PERS))
          << "student " << i;
    }
  }
  expect_file_of_students();
  std::printf("%lld lock waits of %d stations and the manager, the longest %lld ms\n",
              static_cast<long long>(waits_), kStations, static_cast<long long>(longest_wait_));
}

TEST_F(ThirtyStations, StationsKilledInTheirTestsLoseNothingJudged) {
  unsigned seed = std::random_device{}();
  if (const std::string given = harness::env_text("ZUL_KILL_SEED"); !given.empty())
    seed = static_cast<unsigned>(std::stoul(given));
  SCOPED_TRACE("the kills of seed " + std::to_string(seed) + " (ZUL_KILL_SEED=" + std::to_string(seed) +
               " repeats them)");
  std::mt19937 rng(seed);

  platform::ChildProcess manager = start("manager", 0);
  std::vector<platform::ChildProcess> stations;
  for (int student : students_) stations.push_back(start("station", student));
  std::vector<std::size_t> order(stations.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), rng);
  order.resize(order.size() / 2);
  std::ofstream(dir_ / "go");
  // Each one killed, all at once, a moment after a drawn answer of the test of a drawn topic:
  // in the middle of his answers, or as the test ends and its result is stored.
  std::vector<platform::ChildExit> ends(stations.size());
  std::vector<std::thread> killers;
  for (std::size_t i : order) {
    const int topic = topics_[rng() % topics_.size()].code;
    const std::size_t answers = rng() % kQuestions + 1;
    const std::chrono::microseconds delay(rng() % 1500);
    killers.emplace_back([&, i, topic, answers, delay] {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      // Looked for once a millisecond, a light load beside the thirty stations.
      while (read_notes(dir_, "station", students_[i], topic).size() < answers &&
             std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::this_thread::sleep_for(delay);
      ends[i] = stations[i].kill_at_once();
    });
  }
  for (std::thread& t : killers) t.join();
  std::set<std::size_t> killed;
  for (std::size_t i = 0; i < stations.size(); ++i) {
    if (stations[i].running()) ends[i] = stations[i].wait();
    if (!ends[i].exited) {
      killed.insert(i);
      continue;
    }
    EXPECT_EQ(ends[i].code, 0) << "station " << i << " failed";
    expect_no_long_wait("station", students_[i]);
  }
  stop_manager(manager);
  int cut = 0;
  for (std::size_t i : killed)
    for (const app_test::TopicSpec& t : topics_)
      if (!read_notes(dir_, "station", students_[i], t.code).empty() &&
          !fs::exists(station_file(dir_, "done", "station", students_[i], t.code)))
        ++cut;
  std::printf("%zu of %d stations killed, %d of them with a test cut short\n", killed.size(), kStations, cut);

  // The files open as the manager's start-up opens them, without a box.
  db::CLOSE_ALL();
  {
    const ui::BoxErrorReporter boxes;
    app::open_application_databases(s_, d_);
  }
  expect_file_of_students();
  for (int i = 0; i < kStations; ++i) {
    expect_whole_record(i);
    for (const app_test::TopicSpec& t : topics_) {
      const bool done =
          fs::exists(station_file(dir_, "done", "station", students_[static_cast<std::size_t>(i)], t.code));
      expect_protocol("station", i, t.code, done);
    }
  }

  // The teacher's monitor shows each test a kill broke off, and none as under way.
  const std::vector<app::TestNow> broken_off = app::tests_now(s_.data_dir);
  for (const app::TestNow& t : broken_off) EXPECT_FALSE(t.running) << "student " << t.state.student;
  EXPECT_LE(broken_off.size(), static_cast<std::size_t>(cut));
  std::printf("%zu tests broken off to go on with\n", broken_off.size());
  h.script().expect("Тесты сейчас (" + std::to_string(broken_off.size()) + ")");
  if (!broken_off.empty()) h.script().expect("прерван").expect_absent("идет");
  h.script().press("Esc");
  app::TESTS_MONITOR();

  // No lock a killed station held keeps its student from a new test, and the test it broke
  // off goes on at another station (else his first topic is taken again).
  std::map<int, int> retaken;  // student -> topic
  for (std::size_t i : killed) retaken[students_[i]] = topics_[0].code;
  for (const app::TestNow& t : broken_off) retaken[t.state.student] = t.state.topic;
  std::vector<platform::ChildProcess> retakes;
  for (std::size_t i : killed) {
    EXPECT_TRUE(app::LOCK_STUDENT(position_of(students_[i]))) << "student " << i;
    app::UNLOCK_STUDENT();
    retakes.push_back(start("retake", students_[i]));
  }
  std::ofstream(dir_ / "go");
  for (platform::ChildProcess& c : retakes) EXPECT_TRUE(finished(c)) << "a retake failed";
  for (std::size_t i : killed) {
    const int topic = retaken[students_[i]];
    read_student(students_[i]);
    int slot = 0;
    while (slot < kTopics - 1 && d_.pers_vars.PTC[static_cast<std::size_t>(slot)].get(d_.PERS) != topic) ++slot;
    EXPECT_EQ(d_.pers_vars.PTR[static_cast<std::size_t>(slot)].get(d_.PERS),
              expect_protocol("retake", static_cast<int>(i), topic, true))
        << "student " << i << ", topic " << topic;
  }
  EXPECT_TRUE(app::tests_now(s_.data_dir).empty()) << "every test broken off went on to its end";
  expect_file_of_students();
}

}  // namespace
