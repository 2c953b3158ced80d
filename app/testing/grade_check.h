// The consistency rules of the grade scale, as a pure function over its grades in ascending
// order of minimum, and CHECK_GRADES, which applies them to "OC".
#pragma once

#include <span>
#include <string>

namespace app {

struct GradeRow {
  std::string text;  // ZC as stored (compared trimmed)
  int minimum = 0;   // ZMP
};

// The warning for the first fault, or empty when the scale is consistent:
//   no grade                             "Не задано ни одной оценки"
//   a grade whose trimmed text is empty  "Пустое обозначение оценки"
//   neighbours with equal texts          "Повторяется оценка " + text
//   neighbours with equal minimums       "Повторяется показатель у " + text + " и " + text
// Only neighbours are compared (each pair: texts first, then minimums).
std::string grade_scale_fault(std::span<const GradeRow> grades);

// CHECK_GRADES: the rules on the grades of "OC" in its order; a fault is shown in a warning
// box and gives false; otherwise the grade lookup is rebuilt and the result is true.
bool CHECK_GRADES();

}  // namespace app
