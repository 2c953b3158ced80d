// Fuzzes the reading of the students' limit (the first line of PERS.LIM in the data
// directory, app/records/students/student_limit.h): whatever the line holds, it gives a
// limit of 1..16380 or none, and the digits it gives are the line's own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/records/students/student_limit.h"
#include "fuzz/fuzz_kit.h"
#include "support/strings.h"

using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  const std::optional<int> limit = app::student_limit_of(line);
  if (!limit) return 0;
  require(*limit >= 1 && *limit <= app::kMostStudents);
  require(std::to_string(*limit) == support::trimmed(line).substr(support::trimmed(line).find_first_not_of('0')));
  return 0;
}
