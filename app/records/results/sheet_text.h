// The examination sheet of a subject as text: a pure function of the students of the view,
// the grade scale and the sheet's options, printed line by line by PRINT_SHEET. CP866.
//
// Layout: the head (institution, the letter-spaced title, subject, course and group,
// specialty, examiner), the table with its box-drawing lines, one line per student selected
// by his final date (numbered by his position in the view, so skipped students leave gaps),
// and the totals per grade from the highest grade down, with the date text and the
// examiner's signature line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/databases.h"
#include "app/records/students/topic_slots.h"

namespace app {

// The upper bound of the final dates when the sheet has none.
inline constexpr std::uint16_t kNoUpperBound = 65521;

// A topic of the subject, in the order of its topics.
struct SheetTopic {
  int code = 0;
  std::string name;
};

// A credit of the subject: its slot (0-based) and name; only the slots that name one.
struct SheetCredit {
  int slot = 0;
  std::string name;
};

// The subject's fields the head prints, and its topics and credits.
struct SheetSubject {
  std::string name;
  std::string course;
  std::string group;
  std::string specialty;
  std::string examiner;
  std::vector<SheetTopic> topics;
  std::vector<SheetCredit> credits;
};

// One student of the view, at his position in the current sort order.
struct SheetStudent {
  int position = 0;
  std::string surname, first_name, patronymic;
  std::string exam, credit, final_grade;  // the grade texts B, D, F
  std::uint8_t exam_percent = 0;          // PE
  std::uint8_t credit_percent = 0;        // PZP
  std::uint8_t final_percent = 0;         // PI
  std::uint16_t final_date = 0;           // PDT, 0 = no final grade
  std::vector<TopicResult> topics;        // his result on each topic of the subject
  std::vector<std::uint8_t> credit_scores;  // his score in each credit of the subject, 0 = none
};

struct SheetOptions {
  std::uint16_t date_from = 0;  // 0 = no lower bound
  std::uint16_t date_to = 0;    // 0 = no upper bound
  // Students without a final date are printed (asked only when there are no bounds).
  bool print_ungraded = false;
  std::string today_in_words;  // TODAY_TEXT, for a sheet without bounds
};

// A line of the sheet and the line ends after it (2: followed by an empty line).
struct SheetLine {
  std::string text;
  std::uint8_t line_ends = 1;
};

// The sheet's date text: "На " + today in words without bounds, "По " + the last date, "С " +
// the first date (the Cyrillic letter, as in every other case), the date alone when both are
// equal, else "С " + first + " по " + last.
std::string sheet_date_text(const SheetOptions& options);

// Whether a student with this final date is on the sheet: a final date (or the ungraded
// printed) within the bounds, the missing upper bound being kNoUpperBound.
bool on_sheet(std::uint16_t final_date, const SheetOptions& options);

// The line of a student numbered by his position.
std::string sheet_student_line(const SheetStudent& s);

// The totals from the highest grade on the scale down to grade 1 (to grade 0, "Не
// аттестовано", when the ungraded are printed): each grade's text and count, the first line
// carrying "Итого оценок:" and the date text, the last the signature line. counts[c] is the
// number of students printed whose final percent gives grade c.
std::vector<std::string> sheet_totals(const GradeLookup& scale, const std::array<int, kMaxGrades + 1>& counts,
                                      const SheetOptions& options);

// The whole sheet. The totals count each student printed under the grade of his final
// percent, or under grade 0 ("Не аттестовано") when he has no final grade. A control
// character of any text in it is a blank there.
std::vector<SheetLine> sheet_lines(std::string_view institution, const SheetSubject& subject,
                                   const std::vector<SheetStudent>& students, const GradeLookup& scale,
                                   const SheetOptions& options);

}  // namespace app
