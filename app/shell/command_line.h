// What the command line (and the environment) say: the mode, the data directory and the
// proof-reading option.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "platform/environment.h"

namespace app {

// The mode of the key in parameter 1, compared without regard to case with the testing key
// and then the manager key (settings ZUL_TESTING_KEY, ZUL_MANAGER_KEY). Nothing when there
// are no parameters or the key is neither.
std::optional<Mode> mode_of(const std::vector<std::string>& params, const platform::Environment& env);

// The data directory: parameter 3, or with fewer parameters the variable ZUL; blanks trimmed;
// empty gives the program directory; a separator is added when it does not end in one. The
// path is kept as given otherwise (no cut, no change of case, not made absolute), since on
// POSIX another spelling names another directory.
std::string data_directory(const std::vector<std::string>& params, const platform::Environment& env,
                           std::string_view program_dir);

// The directory with a separator at its end ("/" added unless it ends in "/" or "\").
std::string with_trailing_separator(std::string dir);

// Parameter 2 is "P" in either case.
bool proof_reading_of(const std::vector<std::string>& params);

}  // namespace app
