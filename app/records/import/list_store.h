// The students of a list file stored into the subject selected as the student filter: each
// line made into a student (list_line.h), checked against the subject's students of the same
// surname and initials, and appended through put_pers.
#pragma once

#include "app/records/import/import_summary.h"
#include "app/records/import/list_file.h"
#include "app/records/students/student_limit.h"

namespace app {

// Stores the lines' students in their order until the lines end, "PERS" holds its limit (STUDENT_LIMIT)
// records (the lines left are counted), or the user stops. A student of the subject with the
// same full name asks "…/Уже есть/Записывать еще одного ?" ("Да" writes him, "Нет" or Esc
// skips the line, "Прекратить чтение" stops). The subject and a blank student of it must be current (GET_PERS
// kBlankStudent), PERS's main index current and its searches kept to the filter. A store that fails
// is fatal ("put_pers"). Counts what it did into `tally`.
void store_list_students(const ListFile& list, ImportTally& tally);

}  // namespace app
