#include "app/workstation_flags.h"

#include <string>

#include "app/databases.h"
#include "platform/cp866.h"
#include "support/locking.h"

namespace app {

void open_flag_file(support::DosFile& file, std::string_view data_dir, std::string_view name) {
  const std::string path = std::string(data_dir) + std::string(name);
  if (support::TRY_RESET_FILE(file, path, 1)) return;
  support::CREATE_EMPTY_FILE(path);
  support::RESET_FILE_OR_FAIL(file, path, 1);
}

std::uint32_t student_physical_number(int position) {
  if (!has_databases()) return 0;
  const db::DBFILE& pers = databases().PERS;
  // Positions up to NRL count, as the lock byte rule has it: past the list they name the
  // free numbers, which no other workstation's student can hold either.
  if (pers.SLOT == 0 || position < 1 || static_cast<std::uint32_t>(position) > pers.NRL ||
      position > pers.CAPACITY)
    return 0;
  return pers.LISTMAP[position - 1];
}

bool LOCK_STUDENT(int position) {
  Session& s = session();
  support::UNLOCK_FILE(s.test_flag);
  const std::uint32_t record = student_physical_number(position);
  if (record == 0) return true;
  return support::LOCK_FILE_RANGE(s.test_flag, record, 1);
}

void UNLOCK_STUDENT() { support::UNLOCK_FILE(session().test_flag); }

}  // namespace app
