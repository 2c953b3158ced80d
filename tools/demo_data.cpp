// demo_data: makes a demo data directory from the readable sources in data/demo, with the
// program's own engine and start-up pieces, so that it holds what the program itself would
// have written.
//
//   demo_data SOURCE_DIR PROGRAM_DIR DATA_DIR
//
// SOURCE_DIR (UTF-8 texts, each explains its own lines):
//   topics.txt          the topics: question file, minutes per question, minimum per cent, name
//   topics/NAME.que.txt their question files, written into the data directory as NAME.que
//   subjects.txt        the subjects: header fields, weighted topics, credits, part weights
//   students.txt        the students of each subject
// PROGRAM_DIR holds the installed descriptors. The databases are opened as the program opens
// them at start-up (the empty grade scale gets the standard one); every topic is installed as
// the topics list installs it (its question file checked, indexed and counted); subjects and
// students are written as their cards would store them (names normalised, slots and counts).
//
// DATA_DIR must not exist: the directory is built beside it and renamed to it at the end, so
// an existing directory is never touched and a failed run leaves none. Any fault of a source
// or any box the program would show stops the tool with its text (exit code 1).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/databases.h"
#include "app/records/person_names.h"
#include "app/session.h"
#include "app/shell/open_databases.h"
#include "app/testing/grades.h"
#include "app/testing/question_reader.h"
#include "app/testing/topic_check.h"
#include "app/testing/topic_record.h"
#include "db/open.h"
#include "db/records.h"
#include "db/registry.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/environment.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "platform/speaker.h"
#include "support/case.h"
#include "support/fatal.h"
#include "support/memory.h"
#include "support/runtime.h"
#include "support/strings.h"
#include "tools/text_source.h"
#include "ui/toolkit.h"

namespace {

namespace fs = std::filesystem;
using tools::SourceError;
using tools::SourceLine;

struct Failure {
  std::string text;  // UTF-8
};

// ---- the sources ----

struct TopicSource {
  std::string file;  // the question file's name, upper case (CP866)
  double minutes = 0;
  int minimum = 0;
  std::string name;  // CP866; empty: the question file's title
  fs::path source;
};

struct SubjectTopic {
  std::string file;
  int weight = 1;
};

struct Credit {
  int weight = 1;
  int maximum = 0;
  std::string name;
};

struct SubjectSource {
  std::string name, course, group, specialty, examiner;
  bool retakes = false;
  std::vector<SubjectTopic> topics;
  std::vector<Credit> credits;
  int exam_weight = 1, credit_weight = 1;
};

struct StudentSource {
  std::string subject;  // the subject's name (CP866)
  std::string surname, first_name, patronymic;
};

// The words of a CP866 line, split at blanks.
std::vector<std::string> words_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The rest of the line after its first n words, trimmed.
std::string after_words(const std::string& line, std::size_t n) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < n; ++i) {
    at = line.find_first_not_of(' ', at);
    at = line.find(' ', at);
    if (at == std::string::npos) return {};
  }
  return support::trimmed(line.substr(at));
}

// The meaningful lines of a source: CP866, trimmed, without comments ("#") and empty lines.
std::vector<SourceLine> content_lines(const std::string& path) {
  std::vector<SourceLine> lines;
  for (const SourceLine& line : tools::read_source_lines(path)) {
    const std::string cp = support::trimmed(tools::cp866_line(path, line));
    if (cp.empty() || cp[0] == '#') continue;
    lines.push_back({line.number, cp});
  }
  return lines;
}

int number_in(const std::string& path, std::size_t line, const std::string& word, int low, int high) {
  try {
    std::size_t used = 0;
    const int v = std::stoi(word, &used);
    if (used == word.size() && v >= low && v <= high) return v;
  } catch (const std::exception&) {
  }
  throw SourceError(path, line,
                    "\"" + platform::cp866_to_utf8(word) + "\" is not a number " + std::to_string(low) +
                        ".." + std::to_string(high));
}

std::vector<TopicSource> read_topics(const fs::path& dir) {
  const std::string path = (dir / "topics.txt").string();
  std::vector<TopicSource> topics;
  for (const SourceLine& line : content_lines(path)) {
    const std::vector<std::string> w = words_of(line.utf8);
    if (w.size() < 3)
      throw SourceError(path, line.number, "a topic needs its file, minutes and minimum per cent");
    TopicSource t;
    t.file = support::upcased(w[0]);
    if (t.file.size() > 8)
      throw SourceError(path, line.number, "a question file name has at most 8 characters");
    std::string minutes = w[1];
    for (char& c : minutes)
      if (c == ',') c = '.';
    try {
      t.minutes = std::stod(minutes);
    } catch (const std::exception&) {
      throw SourceError(path, line.number, "minutes per question must be a number");
    }
    t.minimum = number_in(path, line.number, w[2], 0, 100);
    t.name = after_words(line.utf8, 3);
    if (t.name.size() > 30) throw SourceError(path, line.number, "a topic name has at most 30 characters");
    t.source = dir / "topics" / (w[0] + ".que.txt");
    topics.push_back(t);
  }
  if (topics.empty()) throw SourceError(path, 0, "no topic");
  return topics;
}

std::vector<SubjectSource> read_subjects(const fs::path& dir) {
  const std::string path = (dir / "subjects.txt").string();
  std::vector<SubjectSource> subjects;
  for (const SourceLine& line : content_lines(path)) {
    const std::vector<std::string> w = words_of(line.utf8);
    const std::string field = platform::cp866_to_utf8(w[0]);
    const std::string value = after_words(line.utf8, 1);
    if (field == "предмет") {
      subjects.push_back({});
      subjects.back().name = value;
      continue;
    }
    if (subjects.empty()) throw SourceError(path, line.number, "\"предмет\" must come first");
    SubjectSource& s = subjects.back();
    if (field == "курс") {
      s.course = value;
    } else if (field == "группа") {
      s.group = value;
    } else if (field == "специальность") {
      s.specialty = value;
    } else if (field == "экзаменатор") {
      s.examiner = value;
    } else if (field == "пересдача") {
      s.retakes = platform::cp866_to_utf8(value) == "да";
    } else if (field == "тема" && w.size() == 3) {
      if (s.topics.size() == app::kMaxSubjectTopics)
        throw SourceError(path, line.number, "at most 10 topics");
      s.topics.push_back({support::upcased(w[1]), number_in(path, line.number, w[2], 0, 255)});
    } else if (field == "зачет" && w.size() >= 4) {
      if (s.credits.size() == app::kCreditSlots) throw SourceError(path, line.number, "at most 5 credits");
      s.credits.push_back({number_in(path, line.number, w[1], 0, 255),
                           number_in(path, line.number, w[2], 0, 255), after_words(line.utf8, 3)});
    } else if (field == "веса" && w.size() == 3) {
      s.exam_weight = number_in(path, line.number, w[1], 0, 255);
      s.credit_weight = number_in(path, line.number, w[2], 0, 255);
    } else {
      throw SourceError(path, line.number, "unknown line \"" + platform::cp866_to_utf8(line.utf8) + "\"");
    }
  }
  if (subjects.empty()) throw SourceError(path, 0, "no subject");
  return subjects;
}

std::vector<StudentSource> read_students(const fs::path& dir) {
  const std::string path = (dir / "students.txt").string();
  std::vector<StudentSource> students;
  std::string subject;
  for (const SourceLine& line : content_lines(path)) {
    const std::vector<std::string> w = words_of(line.utf8);
    if (platform::cp866_to_utf8(w[0]) == "предмет") {
      subject = after_words(line.utf8, 1);
      continue;
    }
    if (subject.empty()) throw SourceError(path, line.number, "\"предмет\" must come first");
    if (w.size() > 3)
      throw SourceError(path, line.number, "a student is a surname, a first name and a patronymic");
    students.push_back({subject, w[0], w.size() > 1 ? w[1] : "", w.size() > 2 ? w[2] : ""});
  }
  return students;
}

// ---- the machine the program's pieces run on ----

// The screen of a run without a terminal: nothing is shown, and a wait for a key means the
// program has a box to show, which ends the tool with the screen's text.
class NoTerminal final : public platform::Console {
 public:
  void present(const platform::TextScreen& screen) override { last_ = screen; }
  std::optional<platform::Key> wait_key(int) override {
    std::string text;
    for (int y = 1; y <= platform::TextScreen::kRows; ++y) {
      std::string row;
      for (int x = 1; x <= platform::TextScreen::kColumns; ++x) row += static_cast<char>(last_.char_at(x, y));
      row = support::trimmed_right(row);
      if (!row.empty()) text += platform::cp866_to_utf8(row) + "\n";
    }
    throw Failure{"the program asks:\n" + text};
  }
  bool key_waiting() override { return false; }
  void restore() override {}
  void print_after_exit(const std::string&) override {}

 private:
  platform::TextScreen last_;
};

class Silence final : public platform::Speaker {
 public:
  void play(std::span<const platform::Tone>, bool) override {}
};

// Every message of the program is a fault of the sources here.
class FailingReporter final : public support::ErrorReporter {
 public:
  FailingReporter() : scope_(*this) {}
  void fatal(std::string_view message) override { throw Failure{platform::cp866_to_utf8(message)}; }
  void warning(std::string_view message) override { throw Failure{platform::cp866_to_utf8(message)}; }

 private:
  support::ErrorReporterScope scope_;
};

std::unique_ptr<platform::Platform> headless_machine() {
  auto m = std::make_unique<platform::Platform>();
  m->console = std::make_unique<NoTerminal>();
  m->clock = platform::make_system_clock();
  m->speaker = std::make_unique<Silence>();
  m->printer = std::make_unique<platform::CapturePrinter>();
  m->environment = std::make_unique<platform::MapEnvironment>();
  return m;
}

// ---- writing ----

struct Counts {
  int topics = 0, questions = 0, subjects = 0, students = 0, grades = 0;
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
                    const std::map<std::string, std::pair<int, int>>& topics, Counts& counts) {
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
    ++counts.students;
  }
}

Counts build(const fs::path& sources, const fs::path& program_dir, const fs::path& data_dir) {
  const std::vector<TopicSource> topics = read_topics(sources);
  const std::vector<SubjectSource> subjects = read_subjects(sources);
  const std::vector<StudentSource> students = read_students(sources);

  std::unique_ptr<platform::Platform> machine = headless_machine();
  platform::PlatformScope platform_scope(*machine);
  support::Runtime runtime;
  runtime.file_mode = 0x42;  // as the program opens its files
  support::RuntimeScope runtime_scope(runtime);
  support::MemoryBudget memory(support::memory_budget_bytes(*machine->environment));
  support::MemoryScope memory_scope(memory);
  ui::Toolkit toolkit(*machine, memory);
  ui::ToolkitScope toolkit_scope(toolkit);
  FailingReporter reporter;
  app::Session session;
  session.program_dir = dir_text(program_dir);
  session.data_dir = dir_text(data_dir);
  app::SessionScope session_scope(session);
  db::Registry registry;
  db::RegistryScope registry_scope(registry);
  app::Databases databases;
  app::DatabasesScope databases_scope(databases);
  app::QuestionReader reader;
  app::QuestionReaderScope reader_scope(reader);

  Counts counts;
  try {
    app::open_application_databases(session, databases);
    counts.grades = databases.OC.NUMRECL;
    std::map<std::string, std::pair<int, int>> topic_codes;
    install_topics(databases, data_dir, topics, topic_codes, counts);
    std::map<std::string, int> subject_codes;
    write_subjects(databases, subjects, topic_codes, subject_codes, counts);
    write_students(databases, students, subjects, subject_codes, topic_codes, counts);
  } catch (const support::ProgramExit& e) {
    db::CLOSE_ALL();
    throw Failure{platform::cp866_to_utf8(e.message)};
  } catch (...) {
    db::CLOSE_ALL();
    throw;
  }
  db::CLOSE_ALL();
  return counts;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: demo_data SOURCE_DIR PROGRAM_DIR DATA_DIR\n";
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
    const Counts c = build(sources, program_dir, building);
    fs::rename(building, target);
    std::cout << "demo data in " << target.string() << ": " << c.topics << " topics (" << c.questions
              << " questions), " << c.subjects << " subjects, " << c.students << " students, " << c.grades
              << " grades\n";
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
