// The most students "PERS" holds, all subjects together: a setting of the data directory,
// so that every station on it keeps one limit. The first line of PERS.LIM in the data
// directory gives it (1 .. kMostStudents); without the file it is kDefaultStudentLimit.
// Start-up opens "PERS" with it; a new student, a card's F3 and the import stop at it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

inline constexpr int kDefaultStudentLimit = 1000;
// The most "PERS" can hold with its cache list: a string cached by reference takes 4 bytes
// a record in a column of at most 65,521 bytes.
inline constexpr int kMostStudents = 16380;
inline constexpr std::string_view kStudentLimitFileName = "PERS.LIM";

// The limit a first line gives: digits, spaces around them allowed, 1 .. kMostStudents;
// nothing for any other line.
std::optional<int> student_limit_of(std::string_view line);

struct StudentLimitSetting {
  int limit = kDefaultStudentLimit;
  // Not empty when PERS.LIM holds no limit: the warning that says so (the default is taken).
  std::string warning;
};

// The setting of the data directory data_dir (ending in a separator).
StudentLimitSetting read_student_limit(std::string_view data_dir);

// The limit of this run, read at start-up (the session's).
int STUDENT_LIMIT();

// Before the students are read afresh: the data directory's limit read again, so that a
// limit another station's teacher raised meanwhile holds here too (the session's and the
// room of "PERS"); one that went down, or a line that is no limit, leaves this run's as it is.
void FOLLOW_STUDENT_LIMIT();

}  // namespace app
