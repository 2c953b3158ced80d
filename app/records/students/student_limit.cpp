#include "app/records/students/student_limit.h"

#include <algorithm>

#include "app/databases.h"
#include "app/session.h"
#include "db/open.h"
#include "platform/cp866.h"
#include "support/file_access.h"
#include "support/strings.h"

namespace app {

std::optional<int> student_limit_of(std::string_view line) {
  const std::string s = support::trimmed(line);
  if (s.empty() || s.size() > 5 ||
      !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const int v = std::stoi(s);
  if (v < 1 || v > kMostStudents) return std::nullopt;
  return v;
}

StudentLimitSetting read_student_limit(std::string_view data_dir) {
  const std::string name = std::string(data_dir) + std::string(kStudentLimitFileName);
  support::DosFile file;
  if (file.assign_and_reset_text(name) != 0) return {};  // no file: the default
  std::string line;
  int error = 0;
  if (!file.read_line(line, support::kMaxShort, error)) line.clear();
  file.close();
  if (const std::optional<int> limit = student_limit_of(line)) return {*limit, {}};
  return {kDefaultStudentLimit,
          std::string("В файле "_cp) + name + std::string(" не предел студентов: \""_cp) +
              support::without_controls(line.substr(0, 20)) + std::string("\". Нужно число от 1 до "_cp) +
              std::to_string(kMostStudents) + std::string(". Принят предел "_cp) +
              std::to_string(kDefaultStudentLimit) + "."};
}

int STUDENT_LIMIT() { return session().student_limit; }

void FOLLOW_STUDENT_LIMIT() {
  Session& s = session();
  const StudentLimitSetting now = read_student_limit(s.data_dir);
  if (!now.warning.empty() || now.limit <= s.student_limit) return;
  s.student_limit = now.limit;
  db::RAISE_MAXREC(databases().PERS, static_cast<std::uint16_t>(now.limit));
}

}  // namespace app
