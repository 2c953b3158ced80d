// What a closed installation lets the user who runs the program do. The mode words and the
// proof-reading option of the command line only ask; the installation's teachers' group
// decides. An open installation grants all that is asked, as it always did.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/session.h"

namespace app {

struct GrantedRights {
  Mode mode = Mode::testing;
  bool proof_reading = false;
  // Why something asked was not granted: one Russian message (CP866) each.
  std::vector<std::string> refusals;
};

// The manager mode and the proof-reading option (which shows the correct answers) are the
// teachers' alone; anyone else gets the testing station without them.
GrantedRights granted_rights(Mode asked, bool proof_reading_asked, bool teacher);

// The data directory of the installation's that `given` names (any spelling of the same
// directory: links, "..", a separator at the end), as the installation names it with a
// separator at its end; nothing when `given` names none of them.
std::optional<std::string> served_data_directory(const std::string& given, const std::vector<std::string>& served);

}  // namespace app
