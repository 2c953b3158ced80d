/*
 * Walks PERS once in list order and deletes the students whose subject code matches, holding each
 * one's lock while his files and record go.
 */
#include "app/records/subject_students.h"

#include <string>

#include "app/databases.h"
#include "app/session.h"
#include "app/workstation_flags.h"
#include "db/cache.h"
#include "db/records.h"
#include "platform/platform.h"
#include "support/locking.h"
#include "support/numbers.h"

namespace app {

namespace {
constexpr unsigned kLockRetryMs = 100;
}  // namespace

void delete_students_of_subject(int code) {
  Databases& d = databases();
  const int pck = d.pers_vars.PCK.number();
  // i moves on only past a student of another subject: after a deletion the next record is looked
  // for at the same position.
  for (int i = 1; i <= d.PERS.NUMRECL;) {
    if (db::GETCASHVAL16(d.PERS, pck, i) != code) {
      ++i;
      continue;
    }
    while (!LOCK_STUDENT(i)) platform::current().clock->sleep_ms(kLockRetryMs);
    if (!db::GET_CASH(d.PERS, i)) break;
    // HREC names the files, so they are erased while the record is still current.
    support::ERASE_FILES(session().data_dir + support::ZERO_PAD(static_cast<std::int32_t>(d.PERS.HREC), 4) +
                         "-????.PRT");
    const bool deleted = db::DELETE_RECORD(d.PERS, i);
    UNLOCK_STUDENT();
    if (!deleted) break;
  }
}

}  // namespace app
