// What the import of a student list tells at its end: how many students were read for the
// subject, and what it did not store as the file had it (scores outside 0..255 or no
// numbers, lines refused with their reasons, lines left unread at the students' limit), each
// with its line numbers. CP866, a box text ("/" separates its lines).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/records/import/list_line.h"

namespace app {

// Lines named one by one in each line of the summary; the rest are counted.
inline constexpr std::size_t kRefusalsNamed = 10;

struct RefusedLine {
  int line = 0;
  LineFault fault = LineFault::none;
  // for foreign_letter (U+FFFD: a malformed byte) and not_a_letter: the character
  char32_t foreign = 0;
};

struct ImportTally {
  int read = 0;  // students stored
  // Lines of students stored with a score left 0: an integer outside 0..255, a word that is
  // no number.
  std::vector<int> out_of_range_lines;
  std::vector<int> not_number_lines;
  std::vector<RefusedLine> refused;
  // Lines left unread as "PERS" came to its limit (student_limit), from the first of them.
  int student_limit = 0;
  int unread_lines = 0;
  int first_unread_line = 0;

  bool anything_to_say() const;
};

// Why a line was refused, as the summary says it.
std::string refusal_reason(const RefusedLine& r);

// "Из файла " + file + " прочитано " + i + " человек" + "/для экзамена по предмету " +
// subject, then a line for each kind of score left 0 and one for the lines left unread, and
// the refused lines, if there were any; with no student read, "Из файла " + file + " не
// прочитано ни одного человека" and those lines. The file and subject are put in as they
// are ("/" in a path does not break the line).
std::string import_summary_text(const ImportTally& tally, std::string_view file, std::string_view subject);

}  // namespace app
