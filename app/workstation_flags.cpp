#include "app/workstation_flags.h"

#include <string>

#include "app/exit_routine.h"
#include "app/open_databases.h"
#include "platform/cp866.h"
#include "support/locking.h"
#include "ui/boxes.h"

namespace app {

void open_flag_file(support::DosFile& file, std::string_view data_dir, std::string_view name) {
  const std::string path = std::string(data_dir) + std::string(name);
  if (support::TRY_RESET_FILE(file, path, 1)) return;
  support::CREATE_EMPTY_FILE(path);
  support::RESET_FILE_OR_FAIL(file, path, 1);
}

namespace {

// "/" starts a new line in a box's text, so a POSIX path is shown with DOS separators there.
std::string directory_in_box(std::string dir) {
  for (char& c : dir)
    if (c == '/') c = '\\';
  return dir;
}

}  // namespace

void take_manager_flag(Session& s) {
  open_flag_file(s.manager_flag, s.data_dir, kManagerFlagName);
  if (support::LOCK_WHOLE(s.manager_flag)) return;
  const std::string question = std::string("Кажется, кто-то уже работает с данными/в разделе "_cp) +
                               directory_in_box(s.data_dir) +
                               std::string("/в привилегированном режиме"_cp) +
                               std::string("/Совместная работа опасна.//Продолжать ?"_cp);
  if (!ui::ASK_YES_NO(question, false)) EXIT_PROGRAM();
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
