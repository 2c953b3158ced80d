// Deleting students with their protocol files. Deleting needs the student's lock, as a card
// does: a student at another workstation is not deleted under him. Each deletion is marked as
// under way while it runs (pending_deletion.h): one a kill cuts short is finished at the
// manager's next start, and leaves no protocol of a deleted student.
#pragma once

namespace app {

// Deletes the current record of "PERS" (read by the caller under its lock), then erases all
// of the student's protocol files (data directory + his code in 4 digits + "-????.PRT"). The
// record goes first: a deletion refused (another workstation deleted or wrote the record
// meanwhile: its warning, the list read afresh) leaves his protocols in place.
bool delete_student();

// Deletes every student of the view (the filter's subject, or all), first to last, each
// under his lock. A student another workstation holds is waited for (lock_student_waiting);
// Esc gives up, leaving him and the students after him. True when the view was emptied.
bool delete_students_of_view();

}  // namespace app
