// The students of one subject deleted with their protocol files, as deleting the subject
// needs it done first.
#pragma once

namespace app {

// Every student whose subject code is `code`: his protocol files (data directory + his code
// in 4 digits + "-????.PRT") erased and his record deleted, each when his lock is granted
// (retried until it is).
void delete_students_of_subject(int code);

}  // namespace app
