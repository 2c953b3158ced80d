// The launchers mgrstart and teststart: start the main program beside them with the mode
// key and report a failure to start it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/environment.h"

namespace launcher {

enum class Mode { manager, testing };

// The file name of the main program, found in the launcher's own directory (any case).
inline constexpr const char* kMainProgramName = "Zul_MAIN.PRg";

// The settings the launcher reads: a closed installation's beside it (its file gives the mode
// keys, as it does to the main program), else those of `process`.
std::unique_ptr<platform::Environment> settings_beside(const std::string& own_path,
                                                       std::unique_ptr<platform::Environment> process);

// The mode key the main program gets: the setting of the mode, by default the built-in key.
std::string mode_key(Mode mode, const platform::Environment& env);

// The arguments of the main program: the key, "*", then the launcher's parameters 1 to 3
// that are not empty (CP866).
std::vector<std::string> main_program_args(const std::string& key, const std::vector<std::string>& params);

// The message of a main program that ended with a non-zero return code: "Ошибка " + the code +
// " загрузки", and for one ended by a signal what happened, in words (CP866).
std::string load_failure_message(std::uint16_t return_code, int signal);

// Runs the launcher. `own_path` is the launcher's own program path (CP866), `params` its
// parameters without the program name. Starts the main program, waits for it, writes the
// message of a failed start or a non-zero return code to `out` (UTF-8, no line end) and
// then waits for one line of `in`. Returns the exit code of the launcher: always 0.
int run(Mode mode, const std::string& own_path, const std::vector<std::string>& params,
        const platform::Environment& env, std::istream& in, std::ostream& out);

}  // namespace launcher
