// The demo data directory that `make run` starts on: built by tools/demo_data from data/demo,
// then opened by the program's own start-up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "app/databases.h"
#include "app/records/students/list_position.h"
#include "app/session.h"
#include "app/testing/protocol.h"
#include "app/testing/question_index.h"
#include "db/records.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "support/case.h"
#include "support/dates.h"
#include "support/strings.h"
#include "tests/app/app_fixture.h"
#include "tests/app/shell/demo_data_fixture.h"
#include "tests/harness/headless_station.h"
#include "tests/harness/scripted_console.h"

namespace app_test {
namespace {

std::string bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class DemoDataTest : public AppTest {
 protected:
  fs::path demo() const { return h.data_dir() / "demo-data"; }

  // The demo directory's databases opened as a station opens them, to read its records.
  std::unique_ptr<harness::HeadlessStation> open_demo() {
    return std::make_unique<harness::HeadlessStation>(std::make_unique<harness::ScriptedConsole>(h.clock()),
                                                      app::Mode::manager, cp(h.program_dir()) + "/",
                                                      cp(demo()) + "/");
  }
};

TEST_F(DemoDataTest, BuiltDirectoryStartsTheManagerOnItsMenu) {
  const ToolRun r = make_demo_data(kSources, demo());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("6 topics (36 questions), 3 subjects, 30 students, 3 grades, 30 tests taken, "
                          "29 protocols"),
            std::string::npos)
      << r.output;
  // Nothing of the building is left beside it.
  EXPECT_EQ(names_in(h.data_dir()), (std::set<std::string>{"demo-data", "demo_data.log"}));

  // No box at the start, and the recalculation that RECALC.FLG asks for finds every grade as
  // it stands; the list shows them, a card of the history its protocol.
  const std::string students = bytes(demo() / "PERS.DAT");
  touch(demo() / "RECALC.FLG");
  h.script()
      .expect_absent("ОШИБКА")
      .expect_absent("ПРЕДУПРЕЖДЕНИЕ")
      .expect("Г Л А В Н О Е   М Е Н Ю")
      .press("Down")
      .press("Down")
      .press("Down")
      .press("Enter")
      .expect("С п и с о к   с т у д е н т о в")
      .expect("Отл")
      .type("ИВ")
      .press("Enter")
      .expect("Р Е Д А К Т И Р О В А Н И Е")
      .press("Tab")
      .press("Tab")
      .press("F5")
      .expect("Протокол тестирования")
      .expect("ИВАНОВ Петр Сергеевич")
      .expect("Результат: 100%")
      .press("Esc")
      .press("Esc")
      .expect("С п и с о к   с т у д е н т о в")
      .press("Esc")
      .press("Esc")
      .expect("Подтвердите выход")
      .press("Enter");
  EXPECT_EQ(run({"LAMPOR", "*", demo().string()}).exit_code, 0);
  EXPECT_EQ(h.script().steps_left(), 0u) << h.script().describe_steps_left();
  EXPECT_FALSE(fs::exists(demo() / "RECALC.FLG"));
  EXPECT_EQ(bytes(demo() / "PERS.DAT"), students);
}

// The databases as the program opens them, with what the topics list, the subject card and
// the student card would have stored.
TEST_F(DemoDataTest, HoldsInstalledTopicsWeightedSubjectsAndNormalisedStudents) {
  ASSERT_EQ(make_demo_data(kSources, demo()).exit_code, 0);
  const std::unique_ptr<harness::HeadlessStation> o = open_demo();
  const app::Session& s = o->s;
  app::Databases& d = o->d;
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

  // Students: in a subject, names as a card stores them, one slot per topic (in the order of
  // the subject, or of the card's list when a card stored him).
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
    std::multiset<int> slots;
    for (std::size_t i = 0; i < topics.size(); ++i) slots.insert(d.pers_vars.PTC[i].get(d.PERS));
    EXPECT_EQ(slots, std::multiset<int>(topics.begin(), topics.end())) << platform::cp866_to_utf8(surname);
  }
}

// The lines of a UTF-8 text file.
std::vector<std::string> lines_of_utf8(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of a CP866 text file (CR LF ends), in UTF-8.
std::vector<std::string> lines_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << file << ": " << line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(platform::cp866_to_utf8(line));
  }
  return lines;
}

// A packed date in words, as a test on that day writes it.
std::string date_in_words(std::uint16_t packed) {
  platform::ManualClock clock({static_cast<std::uint16_t>(1900 + (packed >> 9)),
                               static_cast<std::uint8_t>((packed >> 5) & 15),
                               static_cast<std::uint8_t>(packed & 31), 0, 12, 0, 0, 0});
  return platform::cp866_to_utf8(support::TODAY_TEXT(clock));
}

// The points of a protocol's outcome mark: "+" 1, "-" 0, "a/b" a / b.
double points_of(const std::string& mark) {
  if (mark == "+") return 1;
  if (mark == "-") return 0;
  const std::size_t slash = mark.find('/');
  EXPECT_NE(slash, std::string::npos) << mark;
  if (slash == std::string::npos) return 0;
  return std::stod(mark.substr(0, slash)) / std::stod(mark.substr(slash + 1));
}

// Checks a protocol as the test writes it for the student in the PERS buffer on a topic of
// `questions` questions whose result is stored in the slot; returns whether it stopped early.
bool check_protocol(const fs::path& file, app::Databases& d, std::size_t slot, int questions,
                    const std::string& topic) {
  const std::vector<std::string> lines = lines_of(file);
  const auto name = [&](const db::TextVar& v) {
    return platform::cp866_to_utf8(support::trimmed(v.get(d.PERS)));
  };
  EXPECT_GE(lines.size(), 7u) << file;
  if (lines.size() < 7) return false;
  EXPECT_EQ(lines[0], name(d.pers_vars.P3) + " " + name(d.pers_vars.P4) + " " + name(d.pers_vars.P5)) << file;
  EXPECT_EQ(lines[1], topic + " " + date_in_words(d.pers_vars.PTD[slot].get(d.PERS))) << file;
  EXPECT_EQ(lines[2].rfind("Вар-т ", 0), 0u) << file;
  EXPECT_NE(lines[2].find("; " + std::to_string(questions) + " вопр /за "), std::string::npos) << lines[2];
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], platform::cp866_to_utf8(app::kProtocolHeader));
  // One line per question: its place, its number (each once), the mark, the answer.
  const std::size_t asked = lines.size() - 6;
  double score = 0;
  std::set<int> numbers;
  for (std::size_t k = 1; k <= asked; ++k) {
    const std::string cp866 = cp(lines[4 + k]);
    std::istringstream words(cp866);
    int place = 0, number = 0;
    std::string mark;
    words >> place >> number >> mark;
    EXPECT_EQ(place, static_cast<int>(k)) << lines[4 + k];
    EXPECT_TRUE(number >= 1 && number <= questions && numbers.insert(number).second) << lines[4 + k];
    EXPECT_EQ(cp866.substr(0, 16), app::protocol_question_line(place, number, mark, "").substr(0, 16));
    score += points_of(mark);
  }
  // The result line: the per cent of the points over the questions asked, stored in the slot.
  const std::string result = "Результат: " + std::to_string(d.pers_vars.PTR[slot].get(d.PERS)) + "%";
  const bool early = asked < static_cast<std::size_t>(questions);
  EXPECT_EQ(lines.back(), early ? "*** Досрочное завершение, " + result : result) << file;
  EXPECT_EQ(std::lround(score / static_cast<double>(asked) * 100), d.pers_vars.PTR[slot].get(d.PERS)) << file;
  return early;
}

constexpr const char* kToday = "2026-11-20";  // a Friday

// The history: protocols of exactly the students of history.txt, as the program writes
// them; results, dates and grades stored as the cards and the recalculation store them.
TEST_F(DemoDataTest, HistoryIsWhatTheProgramWrote) {
  const ToolRun r = make_demo_data(kSources, demo(), kToday);
  ASSERT_EQ(r.exit_code, 0) << r.output;
  std::set<std::string> history_students;  // surnames
  for (const std::string& line : lines_of_utf8(kSources / "history.txt")) {
    std::istringstream words(line);
    std::string field, skill, surname;
    if (words >> field >> skill >> surname && field == "студент")
      history_students.insert(platform::cp866_to_utf8(support::upcased(cp(surname))));
  }
  ASSERT_GE(history_students.size(), 12u);

  const std::unique_ptr<harness::HeadlessStation> o = open_demo();
  app::Databases& d = o->d;
  const app::PersVars& v = d.pers_vars;
  std::map<int, std::pair<std::string, int>> topics;  // code -> name, questions
  for (int p = 1; p <= d.QLS.NUMRECL && db::GET_RECORD(d.QLS, p); ++p)
    topics[static_cast<int>(d.QLS.HREC)] = {
        platform::cp866_to_utf8(support::trimmed(d.qls_vars.SN.get(d.QLS))), d.qls_vars.SQ.get(d.QLS)};
  std::set<std::string> expected_protocols, students_with_protocols;
  std::set<std::uint16_t> dates;
  int graded = 0, early = 0;
  for (int p = 1; p <= d.PERS.NUMRECL; ++p) {
    ASSERT_TRUE(db::GET_RECORD(d.PERS, p));
    const std::string surname = platform::cp866_to_utf8(support::trimmed(v.P3.get(d.PERS)));
    ASSERT_TRUE(
        db::GET_RECORD(d.KAT, app::list_position(d.KAT, static_cast<std::uint32_t>(v.PCK.get(d.PERS)))));
    const std::size_t kkt = static_cast<std::size_t>(d.kat_vars.KKT.get(d.KAT));
    std::size_t results = 0, good = 0;
    for (std::size_t i = 0; i < kkt; ++i) {
      const std::uint16_t date = v.PTD[i].get(d.PERS);
      if (date == 0) continue;
      dates.insert(date);
      const int code = v.PTC[i].get(d.PERS);
      const std::string file =
          platform::cp866_to_utf8(app::protocol_file_name("", static_cast<int>(d.PERS.HREC), code));
      expected_protocols.insert(file);
      students_with_protocols.insert(surname);
      early += check_protocol(demo() / file, d, i, topics[code].second, topics[code].first);
      results += v.PTR[i].get(d.PERS) != 0;
      good += v.PTR[i].get(d.PERS) >= 51;  // the lowest grade of the standard scale
    }
    EXPECT_EQ(v.PS.get(d.PERS), static_cast<int>(results)) << surname;
    const auto grade = [&](const db::TextVar& g) { return support::trimmed(g.get(d.PERS)); };
    if (results == 0) {
      EXPECT_EQ(grade(v.B) + grade(v.F), "") << surname;
      continue;
    }
    if (good < kkt) continue;
    EXPECT_NE(grade(v.B), "") << surname;
    bool credits_scored = true;
    for (std::size_t c = 0; c < app::kCreditSlots; ++c)
      if (!support::trimmed(d.kat_vars.KZN[c].get(d.KAT)).empty() && v.PZ[c].get(d.PERS) == 0)
        credits_scored = false;
    if (!credits_scored) continue;
    EXPECT_NE(grade(v.D), "") << surname;
    EXPECT_NE(grade(v.F), "") << surname;
    EXPECT_NE(v.PDT.get(d.PERS), 0) << surname;
    ++graded;
  }
  EXPECT_EQ(students_with_protocols, history_students);
  std::set<std::string> protocols;
  for (const std::string& name : names_in(demo()))
    if (fs::path(name).extension() == ".PRT") protocols.insert(name);
  EXPECT_EQ(protocols, expected_protocols);
  EXPECT_GE(graded, 5);
  EXPECT_GE(early, 1) << "some test stops early";
  // Several past school days, none of them today or later.
  EXPECT_GE(dates.size(), 5u);
  bool error = false;
  const std::uint16_t today = support::PARSE_DATE("20.11.26", error);
  for (const std::uint16_t date : dates) EXPECT_LT(date, today) << date;
}

// The same sources and the same day give the same directory.
TEST_F(DemoDataTest, SameSourcesAndDayGiveTheSameRecordsAndProtocols) {
  ASSERT_EQ(make_demo_data(kSources, demo(), kToday).exit_code, 0);
  const fs::path again = h.data_dir() / "again";
  ASSERT_EQ(make_demo_data(kSources, again, kToday).exit_code, 0);
  ASSERT_EQ(names_in(demo()), names_in(again));
  for (const std::string& name : names_in(demo())) {
    if (name == "PERS.DAT" || fs::path(name).extension() == ".PRT") {
      EXPECT_EQ(bytes(demo() / name), bytes(again / name)) << name;
    }
  }
}

// A fault of history.txt names its line; no directory is left.
TEST_F(DemoDataTest, AFaultyHistoryLineIsNamed) {
  const struct {
    const char* line;
    const char* says;
  } cases[] = {
      {"студент 50 Неизвестный Иван\nтест 3 HIST", "students.txt has no"},
      {"студент 50 Андреев Роман Игоревич\nтест 3 ARIFM", "ARIFM is no topic of the subject"},
      {"студент 50 Козлов Николай Владимирович\nтест 1 ARIFM", "the subject gives no retakes"},
      {"студент 50 Андреев Роман Игоревич\nзачеты 3 5", "has 0 credits"},
      {"студент 50 Андреев Роман Игоревич\nтест 0 HIST", "\"0\" is not a number 1..60"},
      {"студент 50 Андреев Роман Игоревич\nэкзамен 3 HIST", "unknown line"},
  };
  for (const auto& c : cases) {
    const fs::path sources = h.data_dir() / "sources";
    fs::remove_all(sources);
    fs::copy(kSources, sources, fs::copy_options::recursive);
    std::ofstream(sources / "history.txt", std::ios::app) << "\n" << c.line << "\n";
    const std::size_t line = lines_of_utf8(sources / "history.txt").size();
    const ToolRun r = make_demo_data(sources, demo());
    EXPECT_EQ(r.exit_code, 1) << c.line;
    EXPECT_NE(r.output.find("history.txt:" + std::to_string(line) + ": error: "), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(demo()));
  }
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
