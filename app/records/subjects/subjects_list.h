// The list of subjects ("Список предметов экзаменов"), from the main menu: Enter opens the
// card of the subject under the cursor, F3 a new one (at most 20 subjects), F8 deletes the
// subject after the question ("Нет" by default when it has students), with its students and their protocol
// files; F1 is the help "список предметов"; Esc and F9 leave.
#pragma once

#include <string_view>

#include "platform/cp866.h"

namespace app {

// A subject's row in the lists of subjects: the number, a point and a blank before its name,
// its number of topics, its credits in use.
inline constexpr std::string_view kSubjectsTemplate =
    ".  #KN                                                ║ #KKT║#knp"_cp;

// Leaving it recomputes the students' results when a change asked for it (RECALC).
void subjects_list();

// Deletes the subject at the position of KAT's order, its students with their protocol
// files first (under the student filter of that subject). The filter selected before stays,
// or none when it was this subject. A deletion of the students given up at a locked student
// leaves the subject. Marked as under way from the first student to the subject
// (pending_deletion.h). True when the subject was deleted.
bool delete_subject(int position);

// Whether any student belongs to the subject of this code; the student filter stays as it was.
bool subject_has_students(int code);

}  // namespace app
