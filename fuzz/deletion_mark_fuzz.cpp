// Fuzzes the reading of a deletion's mark (DELETE.FLG, app/records/students/pending_deletion.h):
// the input cut into lines at LF, as its lines. Whatever they hold, a mark read names a
// subject code of 0..65535 and student codes of 1..65535, one for each line that is one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/records/students/pending_deletion.h"
#include "fuzz/fuzz_kit.h"

using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n')
      lines.emplace_back();
    else
      lines.back().push_back(static_cast<char>(data[i]));
  }
  const std::optional<app::DeletionMark> mark = app::parse_deletion_mark(lines);
  if (!mark) return 0;
  require(mark->subject >= 0 && mark->subject <= 0xFFFF);
  require(mark->students.size() < lines.size());
  for (const int code : mark->students) require(code >= 1 && code <= 0xFFFF);
  return 0;
}
