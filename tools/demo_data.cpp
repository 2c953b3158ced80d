// demo_data: makes a demo data directory from the readable sources in data/demo, with the
// program's own engine and start-up pieces, so that it holds what the program itself would
// have written.
//
//   demo_data SOURCE_DIR PROGRAM_DIR DATA_DIR [TODAY]
//
// SOURCE_DIR (UTF-8 texts, each explains its own lines):
//   topics.txt          the topics: question file, minutes per question, minimum per cent, name
//   topics/NAME.que.txt their question files, written into the data directory as NAME.que
//   subjects.txt        the subjects: header fields, weighted topics, credits, part weights
//   students.txt        the students of each subject
//   history.txt         the tests the students took and their credit scores, by school day
// PROGRAM_DIR holds the installed descriptors. The databases are opened as the program opens
// them at start-up (the empty grade scale gets the standard one); every topic is installed as
// the topics list installs it (its question file checked, indexed and counted); subjects and
// students are written as their cards would store them (names normalised, slots and counts).
// Then the history is made by the program (demo_history.h): the tests taken at a testing
// station, the credit scores stored on the cards, the recalculation at the end.
//
// TODAY (YYYY-MM-DD, default: the machine's date) is the day the history leads up to; the
// same sources and the same TODAY give the same directory.
//
// DATA_DIR must not exist: the directory is built beside it and renamed to it at the end, so
// an existing directory is never touched and a failed run leaves none. Any fault of a source
// or any box the program would show stops the tool with its text (exit code 1).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/databases.h"
#include "app/records/students/person_names.h"
#include "app/session.h"
#include "app/shell/open_databases.h"
#include "app/shell/program_state.h"
#include "app/testing/grades.h"
#include "app/testing/topic_check.h"
#include "app/testing/topic_record.h"
#include "app/workstation_flags.h"
#include "db/open.h"
#include "db/records.h"
#include "platform/clock.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "support/fatal.h"
#include "support/strings.h"
#include "tools/demo_history.h"
#include "tools/demo_machine.h"
#include "tools/demo_sources.h"
#include "tools/text_source.h"
#include "ui/toolkit.h"
#include "ui/toolkit_state.h"

namespace {

namespace fs = std::filesystem;
using tools::Failure;
using tools::SourceError;
using tools::StudentSource;
using tools::SubjectSource;
using tools::TopicSource;

struct Counts {
  int topics = 0, questions = 0, subjects = 0, students = 0, grades = 0, tests = 0, protocols = 0;
};

std::string dir_text(const fs::path& p) { return platform::utf8_to_cp866(p.string()) + "/"; }

void install_topics(app::Databases& d, const fs::path& data_dir, const std::vector<TopicSource>& topics,
                    std::map<std::string, std::pair<int, int>>& code_and_count, Counts& counts) {
  for (const TopicSource& t : topics) {
    {
      std::ofstream que(data_dir / (platform::cp866_to_utf8(t.file) + ".que"), std::ios::binary);
      que << tools::cp866_text(t.source.string());
      if (!que) throw Failure{"cannot write the question file of " + t.source.string()};
    }
    db::CLEAR_RECORD(d.QLS);
    d.qls_vars.SN.put(d.QLS, t.name);
    d.qls_vars.SFN.put(d.QLS, t.file);
    d.qls_vars.SMQ.put(d.QLS, t.minutes);
    d.qls_vars.SMP.put(d.QLS, t.minimum);
    app::TopicRecord record(d.QLS, d.qls_vars);
    try {
      if (!app::CHECK_TOPIC_FILE(record)) throw Failure{"the question file did not open"};
    } catch (Failure& f) {
      // The error box waits for a key; the listing it names says which questions are wrong.
      std::ifstream listing(data_dir / (platform::cp866_to_utf8(t.file) + ".ERQ"), std::ios::binary);
      const std::string errors{std::istreambuf_iterator<char>(listing), {}};
      f.text = t.source.string() + ": " + f.text + platform::cp866_to_utf8(errors);
      throw;
    }
    if (!db::APPEND_RECORD(d.QLS)) throw Failure{"the topic of " + t.source.string() + " was not written"};
    const int count = d.qls_vars.SQ.get(d.QLS);
    code_and_count[t.file] = {static_cast<int>(d.QLS.HREC), count};
    ++counts.topics;
    counts.questions += count;
  }
}

void write_subjects(app::Databases& d, const std::vector<SubjectSource>& subjects,
                    const std::map<std::string, std::pair<int, int>>& topics,
                    std::map<std::string, int>& code_of, Counts& counts) {
  const app::KatVars& v = d.kat_vars;
  for (const SubjectSource& s : subjects) {
    db::CLEAR_RECORD(d.KAT);
    v.KN.put(d.KAT, s.name);
    v.KPER.put(d.KAT, s.retakes ? "+" : "");
    v.KKURS.put(d.KAT, s.course);
    v.KGR.put(d.KAT, s.group);
    v.KSPEC.put(d.KAT, s.specialty);
    v.KEXAM.put(d.KAT, s.examiner);
    for (std::size_t i = 0; i < s.topics.size(); ++i) {
      const auto found = topics.find(s.topics[i].file);
      if (found == topics.end())
        throw Failure{"subject " + platform::cp866_to_utf8(s.name) + ": no topic has the file " +
                      platform::cp866_to_utf8(s.topics[i].file)};
      v.KTC[i].put(d.KAT, found->second.first);
      v.KTH[i].put(d.KAT, s.topics[i].weight);
      v.KTQ[i].put(d.KAT, found->second.second);
    }
    v.KKT.put(d.KAT, static_cast<int>(s.topics.size()));
    int in_use = 0;
    for (std::size_t i = 0; i < s.credits.size(); ++i) {
      v.KZN[i].put(d.KAT, s.credits[i].name);
      v.KZM[i].put(d.KAT, s.credits[i].maximum);
      v.KZV[i].put(d.KAT, s.credits[i].weight);
      if (!support::trimmed(s.credits[i].name).empty()) ++in_use;
    }
    v.KNP.put(d.KAT, in_use);
    v.KVE.put(d.KAT, s.exam_weight);
    v.KVZ.put(d.KAT, s.credit_weight);
    if (!db::APPEND_RECORD(d.KAT))
      throw Failure{"subject " + platform::cp866_to_utf8(s.name) + " was not written"};
    code_of[s.name] = static_cast<int>(d.KAT.HREC);
    ++counts.subjects;
  }
}

void write_students(app::Databases& d, const std::vector<StudentSource>& students,
                    const std::vector<SubjectSource>& subjects,
                    const std::map<std::string, int>& subject_code,
                    const std::map<std::string, std::pair<int, int>>& topics, tools::StudentCodes& codes,
                    Counts& counts) {
  const app::PersVars& v = d.pers_vars;
  for (const StudentSource& st : students) {
    const auto code = subject_code.find(st.subject);
    if (code == subject_code.end())
      throw Failure{"students.txt: no subject is called " + platform::cp866_to_utf8(st.subject)};
    const SubjectSource* subject = nullptr;
    for (const SubjectSource& s : subjects)
      if (s.name == st.subject) subject = &s;
    const app::PersonName n = app::normalised_name(st.surname, st.first_name, st.patronymic);
    db::CLEAR_RECORD(d.PERS);
    v.P3.put(d.PERS, n.surname);
    v.P4.put(d.PERS, n.first_name);
    v.P5.put(d.PERS, n.patronymic);
    v.P6.put(d.PERS, n.initials);
    v.PCK.put(d.PERS, code->second);
    // One slot per topic of the subject, no result yet: no grade anywhere.
    for (std::size_t i = 0; i < subject->topics.size(); ++i)
      v.PTC[i].put(d.PERS, topics.at(subject->topics[i].file).first);
    v.PS.put(d.PERS, 0);
    v.B.put(d.PERS, app::GRADE_TEXT(0));
    v.D.put(d.PERS, app::GRADE_TEXT(0));
    v.F.put(d.PERS, app::GRADE_TEXT(0));
    if (!db::APPEND_RECORD(d.PERS))
      throw Failure{"a student of " + platform::cp866_to_utf8(st.subject) + " was not written"};
    const std::string key = tools::student_key(st.surname, st.first_name, st.patronymic);
    codes[key] = codes.count(key) ? 0 : static_cast<int>(d.PERS.HREC);
    ++counts.students;
  }
}

// The protocol files in the directory.
int protocols_in(const fs::path& data_dir) {
  int n = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(data_dir)) n += e.path().extension() == ".PRT";
  return n;
}

Counts build(const fs::path& sources, const fs::path& program_dir, const fs::path& data_dir,
             const platform::DosDateTime& today) {
  const std::vector<TopicSource> topics = tools::read_topics(sources);
  const std::vector<SubjectSource> subjects = tools::read_subjects(sources);
  const std::vector<StudentSource> students = tools::read_students(sources);
  const std::vector<tools::HistoryEvent> history = tools::read_history(sources);

  tools::HeadlessMachine machine = tools::headless_machine(today);
  ui::ToolkitState machine_state(*machine.platform);
  machine_state.runtime().file_mode = 0x42;  // as the program opens its files
  ui::Toolkit& toolkit = machine_state.toolkit();
  toolkit.CLEAR_ON_TYPE = true;  // as the program's start-up sets them
  toolkit.STAY_IN_FIELD = true;
  tools::FailingReporter reporter;
  app::ProgramState program;
  app::Session& session = program.session();
  session.program_dir = dir_text(program_dir);
  session.data_dir = dir_text(data_dir);
  session.mode = app::Mode::testing;  // the history's tests are taken at a testing station
  app::Databases& databases = program.databases();

  Counts counts;
  try {
    app::open_flag_file(session.test_flag, session.data_dir, app::kTestFlagName);
    app::open_application_databases(session, databases);
    counts.grades = databases.OC.NUMRECL;
    std::map<std::string, std::pair<int, int>> topic_codes;
    install_topics(databases, data_dir, topics, topic_codes, counts);
    std::map<std::string, int> subject_codes;
    write_subjects(databases, subjects, topic_codes, subject_codes, counts);
    tools::StudentCodes student_codes;
    write_students(databases, students, subjects, subject_codes, topic_codes, student_codes, counts);
    counts.tests = tools::make_history(history, student_codes, tools::history_path(sources), machine, today);
  } catch (const support::ProgramExit& e) {
    db::CLOSE_ALL();
    throw Failure{platform::cp866_to_utf8(e.message)};
  } catch (...) {
    db::CLOSE_ALL();
    throw;
  }
  db::CLOSE_ALL();
  session.test_flag.close();
  counts.protocols = protocols_in(data_dir);
  return counts;
}

// TODAY as YYYY-MM-DD at noon, or the machine's present moment.
std::optional<platform::DosDateTime> today_of(int argc, char** argv) {
  if (argc < 5) return platform::make_system_clock()->now();
  int y = 0, m = 0, d = 0;
  char end = 0;
  if (std::sscanf(argv[4], "%4d-%2d-%2d%c", &y, &m, &d, &end) != 3 || y < 1981 || y > 2027 || m < 1 ||
      m > 12 || d < 1 || d > 31)
    return std::nullopt;
  constexpr std::int64_t kNoonMs = 12 * 60 * 60 * 1000;
  const platform::DosDateTime t = platform::civil_from_days(
      platform::days_from_civil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)), kNoonMs);
  if (t.day != d) return std::nullopt;  // 31 April and the like
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<platform::DosDateTime> today =
      argc == 4 || argc == 5 ? today_of(argc, argv) : std::nullopt;
  if (!today) {
    std::cerr << "usage: demo_data SOURCE_DIR PROGRAM_DIR DATA_DIR [YYYY-MM-DD]\n";
    return 2;
  }
  const fs::path sources = argv[1];
  const fs::path program_dir = fs::absolute(argv[2]);
  const fs::path target = fs::absolute(argv[3]);
  std::error_code ec;
  if (fs::exists(target, ec) || ec) {
    std::cerr << "demo_data: " << target.string() << " exists already; it is left as it is\n";
    return 1;
  }
  const fs::path building = target.string() + ".building-" + std::to_string(std::random_device{}());
  fs::remove_all(building, ec);
  if (!fs::create_directories(building, ec)) {
    std::cerr << "demo_data: " << building.string() << ": " << ec.message() << "\n";
    return 1;
  }
  try {
    const Counts c = build(sources, program_dir, building, *today);
    fs::rename(building, target);
    std::cout << "demo data in " << target.string() << ": " << c.topics << " topics (" << c.questions
              << " questions), " << c.subjects << " subjects, " << c.students << " students, " << c.grades
              << " grades, " << c.tests << " tests taken, " << c.protocols << " protocols\n";
    return 0;
  } catch (const SourceError& e) {
    std::cerr << e.what() << "\n";
  } catch (const Failure& f) {
    std::cerr << "demo_data: " << f.text << "\n";
  } catch (const std::exception& e) {
    std::cerr << "demo_data: " << e.what() << "\n";
  }
  fs::remove_all(building, ec);
  return 1;
}
