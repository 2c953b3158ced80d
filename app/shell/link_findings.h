// What the records of a data directory say of one another, judged as pure functions: the
// subjects' topics (in "QLS"), the students' subjects (in "KAT"), the protocol files' students
// and topics, and the grade scale. Each judges only where the file it looks into was read.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/shell/findings.h"
#include "app/testing/grade_check.h"
#include "app/variables.h"

namespace app {

// The live records of the data directory's files as the check read them (names CP866,
// trimmed), each with its physical number (its code).
struct SubjectOnDisk {
  std::uint32_t code = 0;
  std::string name;
  int topic_count = 0;  // KKT
  std::array<int, kMaxSubjectTopics> topics{};
};

struct StudentOnDisk {
  std::uint32_t code = 0;
  std::string name;             // surname and initials
  int subject = 0;              // PCK
  // The codes of his slots that hold a result or its date (at most one per slot, so a few:
  // a list, not a tree of its own for each of thousands of students).
  std::vector<int> result_topics;
};

struct DataOnDisk {
  bool topics_read = false, subjects_read = false, students_read = false, grades_read = false;
  std::set<int> live_topics, deleted_topics;
  std::vector<SubjectOnDisk> subjects;
  std::vector<StudentOnDisk> students;
  std::vector<GradeRow> grades;  // in the scale's order (ascending minimum)
  bool grades_damaged = false;   // the grade scale's file holds damaged records
};

// Subjects with more than 10 topics, or with topics "QLS" does not hold (deleted, or lost),
// and students whose subject "KAT" does not hold.
Findings link_findings(const DataOnDisk& data);

// The protocol files (names as the directory holds them; those not named as protocols are
// passed over) whose student "PERS" does not hold, or whose topic is neither one of his
// subject's nor one he holds a result on (a result from a subject he had before keeps its
// protocol).
Findings protocol_findings(const DataOnDisk& data, const std::vector<std::string>& protocol_files);

// A grade scale the program does not grade by: no grade read from a damaged file (the
// standard scale is then not put in its place), more than 10 grades, or grades that break
// its rules (grade_check.h).
Findings grade_findings(const DataOnDisk& data);

}  // namespace app
