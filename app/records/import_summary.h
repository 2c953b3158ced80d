// What the import of a student list tells at its end: how many students were read for the
// subject, and what it did not store as the file had it (scores outside 0..255, lines
// refused with their numbers and reasons). CP866, a box text ("/" separates its lines).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/records/list_line.h"

namespace app {

// Refused lines named one by one in the summary; the rest are counted.
inline constexpr std::size_t kRefusalsNamed = 10;

struct RefusedLine {
  int line = 0;
  LineFault fault = LineFault::none;
  char32_t foreign = 0;  // for foreign_letter: the character (U+FFFD: a malformed byte)
};

struct ImportTally {
  int read = 0;                // students stored
  int lines_out_of_range = 0;  // of them, stored with a score left 0 for being outside 0..255
  std::vector<RefusedLine> refused;
};

// Why a line was refused, as the summary says it.
std::string refusal_reason(const RefusedLine& r);

// "Из файла " + file + " прочитано " + i + " человек" + "/для экзамена по теме " + subject,
// then a line for the scores left 0 and the refused lines, if there were any; with no student
// read, "Из файла " + file + " не прочитано ни одного человека" and those lines. The file
// and subject are put in as they are ("/" in a path does not break the line).
std::string import_summary_text(const ImportTally& tally, std::string_view file, std::string_view subject);

}  // namespace app
