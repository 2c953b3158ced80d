/*
 * Reads the text sources of the demo data line by line into structs with CP866 strings. The
 * readers share the helpers at the top: one drops blank and comment lines, others split a line,
 * take its tail or check a number's range. Keywords are turned back into UTF-8 to be compared with
 * the literals here, while values stay in CP866. For subjects, students and history the order of
 * lines matters, since a heading line sets what the lines below it belong to.
 */
#include "tools/demo_sources.h"

#include <exception>
#include <sstream>

#include "app/variables.h"
#include "platform/cp866.h"
#include "support/case.h"
#include "support/strings.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

// The words of a CP866 line, split at blanks.
std::vector<std::string> words_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The rest of the line after its first n words, trimmed.
std::string after_words(const std::string& line, std::size_t n) {
  // Each pass skips the blanks before a word and stops at the blank behind it. For "A  B C" and n
  // = 1, at ends as 1 and the result is "B C"; a line with nothing after its n-th word gives an
  // empty string.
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
    // Trimming comes before the test, so an indented "#" still starts a comment.
    const std::string cp = support::trimmed(tools::cp866_line(path, line));
    if (cp.empty() || cp[0] == '#') continue;
    // From here on the utf8 member holds CP866, despite its name. The original line number is
    // kept, so errors point at the right place although lines were dropped.
    lines.push_back({line.number, cp});
  }
  return lines;
}

// stoi stops at the first character it cannot use, so used must reach the end of the word: "12x"
// is refused although stoi yields 12. A word without digits, or a number too big for int, throws
// and ends in the same SourceError as one out of range.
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

}  // namespace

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
    // A decimal comma is accepted: "1,5" becomes "1.5" before the conversion.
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
    // The path uses the word as written, not the upper-case name, so where file names are
    // case-sensitive the spelling in topics.txt must match the file.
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
      // A new subject starts from the struct's defaults, so weights left out stay 1 and retakes
      // stay off.
      subjects.push_back({});
      subjects.back().name = value;
      continue;
    }
    if (subjects.empty()) throw SourceError(path, line.number, "\"предмет\" must come first");
    // Taken anew for each line, because adding a subject can move the elements of the vector.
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
      // Any value other than "да", an empty one included, means no retakes.
      s.retakes = platform::cp866_to_utf8(value) == "да";
    } else if (field == "тема" && w.size() == 3) {
      // Checked before the push, so the list can reach the limit but not pass it.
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
      // The word count is part of the conditions above, so a known keyword with the wrong number
      // of words ends here too.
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
    // A heading without a name also leaves subject empty, so students under it are refused.
    if (subject.empty()) throw SourceError(path, line.number, "\"предмет\" must come first");
    if (w.size() > 3)
      throw SourceError(path, line.number, "a student is a surname, a first name and a patronymic");
    students.push_back({subject, w[0], w.size() > 1 ? w[1] : "", w.size() > 2 ? w[2] : ""});
  }
  // No students is a valid result, whereas topics and subjects must not be empty.
  return students;
}

std::string history_path(const fs::path& dir) { return (dir / "history.txt").string(); }

std::vector<HistoryEvent> read_history(const fs::path& dir) {
  constexpr int kMaxDay = 60;  // about three months of school days
  const std::string path = history_path(dir);
  std::vector<HistoryEvent> events;
  HistoryEvent student;  // the names and skill of the "студент" line in force
  bool have_student = false;
  for (const SourceLine& line : content_lines(path)) {
    const std::vector<std::string> w = words_of(line.utf8);
    const std::string field = platform::cp866_to_utf8(w[0]);
    if (field == "студент") {
      if (w.size() < 3 || w.size() > 5)
        throw SourceError(path, line.number,
                          "a student is a skill, a surname, a first name and a patronymic");
      student = {};
      student.skill = number_in(path, line.number, w[1], 0, 100);
      student.surname = w[2];
      student.first_name = w.size() > 3 ? w[3] : "";
      student.patronymic = w.size() > 4 ? w[4] : "";
      have_student = true;
      continue;
    }
    if (!have_student) throw SourceError(path, line.number, "\"студент\" must come first");
    // The event is a copy, so a skill on a test line counts for that test only: under a student of
    // skill 70, "тест 3 ABC 90" gets 90 and the next test without a skill gets 70 again.
    HistoryEvent e = student;
    e.line = line.number;
    if (field == "тест" && (w.size() == 3 || w.size() == 4)) {
      e.day = number_in(path, line.number, w[1], 1, kMaxDay);
      e.file = support::upcased(w[2]);
      if (w.size() == 4) e.skill = number_in(path, line.number, w[3], 0, 100);
    } else if (field == "зачеты" && w.size() >= 3) {
      e.day = number_in(path, line.number, w[1], 1, kMaxDay);
      // Keyword and day take the first two words, so three scores make five words, at indices 2 to
      // 4 for the loop. The file member stays empty, which marks the event as credit scores.
      if (w.size() > 2 + app::kCreditSlots) throw SourceError(path, line.number, "at most 5 credit scores");
      for (std::size_t i = 2; i < w.size(); ++i)
        e.scores.push_back(number_in(path, line.number, w[i], 0, 255));
    } else {
      throw SourceError(path, line.number, "unknown line \"" + platform::cp866_to_utf8(line.utf8) + "\"");
    }
    events.push_back(e);
  }
  return events;
}

}  // namespace tools
