// Taking a student's lock for work on his record that must not pass him over (deleting him,
// letting go of a deleted topic's results): while another workstation holds him, the work
// waits, and the user may give up.
#pragma once

namespace app {

// Locks the student at `position` of "PERS" (LOCK_STUDENT). While another workstation holds
// him, the box "Запись " + surname + " " + initials + " заблокирована/Жду освобождения.../Esc
// - прекратить" stays and the lock is tried again every half second; Esc gives up. True when
// the lock is held. The record buffer holds his cached values when he had to be waited for.
bool lock_student_waiting(int position);

}  // namespace app
