#include "app/testing/resume_leave.h"

#include <optional>
#include <string>

#include "app/testing/resume_file.h"
#include "support/file_helpers.h"

namespace app {

bool leave_needed_to_resume(std::string_view data_dir) {
  return support::FILE_EXISTS(std::string(data_dir) + std::string(kLeaveFlagName));
}

bool give_leave_to_resume(std::string_view data_dir, int student, int topic) {
  const std::string name = resume_file_name(data_dir, student, topic);
  std::optional<ResumeState> state = read_resume_state(name);
  if (!state) return false;
  if (state->leave_given) return true;
  state->leave_given = true;
  ResumeFile file;
  if (file.open(name, state->sequence) != 0) return false;
  return file.write(*state) == 0;
}

}  // namespace app
