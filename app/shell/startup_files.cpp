#include "app/shell/startup_files.h"

#include <array>
#include <string>
#include <vector>

#include "app/records/results/recalculation.h"
#include "app/records/students/pending_deletion.h"
#include "app/records/students/student_limit.h"
#include "app/shell/startup.h"
#include "platform/files.h"

namespace app {

StartupFiles find_startup_files(std::string_view data_dir) {
  StartupFiles found;
  const std::array<std::pair<std::string_view, bool*>, 4> names = {
      {{kRecalcFlagName, &found.recalc},
       {kZeronFlagName, &found.zeron},
       {kPendingDeletionName, &found.deletion},
       {kStudentLimitFileName, &found.student_limit}}};
  std::vector<platform::DirEntry> entries;
  platform::find_files(std::string(data_dir) + "*.*", entries);
  for (const platform::DirEntry& e : entries)
    for (const auto& [name, present] : names)
      if (!e.directory && platform::match_dos_mask(e.name, name)) *present = true;
  return found;
}

}  // namespace app
