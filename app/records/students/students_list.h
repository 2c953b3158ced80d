// The students list, in manager mode (the teacher keeps the students) and at a testing
// station (a student finds his name and opens his card to take a test). All students or
// those of the subject chosen as the filter, in one of three orders (name, subject, final
// grade). Enter opens the card of the student under the cursor.
//   manager: F1 help "список студентов", F2 the list read afresh from the file, F3 a new
//   student (at most STUDENT_LIMIT(), the data directory's setting), F4 a subject as the
//   filter, F5 all subjects again, F7 the results recalculated, F8 the student deleted (under his lock, after the question), Left and Right
//   another order, Alt-F4 the subject of the student under the cursor as the filter, Alt-F8
//   every student of the view deleted; Alt-F5 the tests under way and broken off
//   (tests_monitor.h); F6 the sheet, Alt-F3 the import, Alt-P the students'
//   PINs (pin_slips.h). Esc and F9 leave. A testing station reads the students, the subjects
//   and the topics afresh each time it shows the list (the filter's caption counts the topics
//   as they are); it shows nobody's passed topics and grades, has no order by final grade, and
//   opens a card only after the student's sign-in (sign_in.h) when that is on.
#pragma once

#include "app/session.h"

namespace app {

void students_list(Mode mode);

// The students list in manager mode (the main menu's item).
void manager_students_list();

}  // namespace app
