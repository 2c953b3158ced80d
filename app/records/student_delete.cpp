#include "app/records/student_delete.h"

#include <string>

#include "app/databases.h"
#include "app/elsewhere.h"
#include "app/records/protocol_files.h"
#include "app/session.h"
#include "app/workstation_flags.h"
#include "db/records.h"
#include "db/reread.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "support/locking.h"
#include "support/strings.h"
#include "ui/boxes.h"
#include "ui/keyboard.h"
#include "ui/screen_state.h"

namespace app {

namespace {

constexpr int kLockRetryMs = 500;
constexpr std::uint8_t kWaitBoxColour = 0x70;

// Waits until the student at `position` can be locked (true) or the user gives up with Esc.
bool wait_for_lock(int position) {
  Databases& d = databases();
  const std::string who =
      support::trimmed(d.pers_vars.P3.get(d.PERS)) + " " + support::trimmed(d.pers_vars.P6.get(d.PERS));
  ui::PUSH_SCREEN();
  ui::MESSAGE_BOX(0, 0, kWaitBoxColour, "",
                  std::string("Запись "_cp) + who +
                      std::string(" заблокирована/Жду освобождения.../Esc - прекратить"_cp));
  platform::Platform& machine = platform::current();
  bool locked = false;
  for (;;) {
    ui::poll_interrupt();
    machine.console->present(machine.screen);
    const std::optional<platform::Key> key = machine.console->wait_key(kLockRetryMs);
    if (key && !key->extended && key->code == platform::ascii::kEsc) break;
    if (LOCK_STUDENT(position)) {
      locked = true;
      break;
    }
  }
  ui::POP_SCREEN();
  return locked;
}

// Deletes the current record, then its protocols; false when the deletion was refused.
bool delete_current(Databases& d) {
  const std::string mask = student_protocols_mask(session().data_dir, static_cast<int>(d.PERS.HREC));
  if (!db::DELETEC_RECORD(d.PERS)) return false;
  support::ERASE_FILES(mask);
  return true;
}

}  // namespace

bool delete_student() {
  Databases& d = databases();
  if (delete_current(d)) return true;
  warn_and_reread(d.PERS);
  return false;
}

bool delete_students_of_view() {
  Databases& d = databases();
  db::DBFILE& pers = d.PERS;
  while (pers.filtered_count() > 0) {
    if (!LOCK_STUDENT(1)) {
      db::GET_CASH(pers, 1);
      if (!wait_for_lock(1)) return false;
    }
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
