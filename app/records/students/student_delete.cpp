#include "app/records/students/student_delete.h"

#include <string>

#include "app/databases.h"
#include "app/elsewhere.h"
#include "app/records/results/protocol_files.h"
#include "app/records/students/pending_deletion.h"
#include "app/records/students/pin_file.h"
#include "app/records/students/student_lock_wait.h"
#include "app/session.h"
#include "app/workstation_flags.h"
#include "db/records.h"
#include "db/reread.h"
#include "support/locking.h"

namespace app {

namespace {

// Deletes the current record, then its protocols and its PIN (his code passes to the next
// student added); false when the deletion was refused.
bool delete_current(Databases& d) {
  const int code = static_cast<int>(d.PERS.HREC);
  if (!db::DELETEC_RECORD(d.PERS)) return false;
  erase_student_test_files(session().data_dir, code);
  forget_pins(session().data_dir, {code});
  return true;
}

}  // namespace

bool delete_student() {
  Databases& d = databases();
  const PendingDeletion pending({0, {static_cast<int>(d.PERS.HREC)}});
  if (delete_current(d)) return true;
  warn_and_reread(d.PERS);
  return false;
}

bool delete_students_of_view() {
  Databases& d = databases();
  db::DBFILE& pers = d.PERS;
  const PendingDeletion pending(mark_of_view(0));
  while (pers.filtered_count() > 0) {
    if (!lock_student_waiting(1)) return false;
    // Read from the file: a result another workstation stored meanwhile is then known, and
    // the deletion is not refused as a write over a record this one has not seen.
    const bool deleted = db::GET_RECORD(pers, 1) && delete_current(d);
    UNLOCK_STUDENT();
    if (deleted) continue;
    if (pers.elsewhere == db::Elsewhere::none) return false;
    db::reread_list(pers);
  }
  return true;
}

}  // namespace app
