// The manager's start-up notice of a damaged data directory: the check of data_check.h runs,
// and when it finds anything in the data directory a screen lists each finding with what to
// do about it, until the teacher leaves it (Esc, Enter or F9). Nothing is shown for a sound
// directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/shell/findings.h"

namespace app {

// The notice's lines for the findings in `data_dir`, each at most kNoticeWidth characters.
inline constexpr std::size_t kNoticeWidth = 74;
std::vector<std::string> notice_lines(std::string_view data_dir, const Findings& findings);

// The check of the session's directories and, when it finds anything, the notice.
void show_data_check_notice(std::string_view program_dir, std::string_view data_dir);

}  // namespace app
