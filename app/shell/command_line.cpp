/*
 * Answers three questions from the list of parameter words and the environment, each worked out
 * afresh with nothing stored. The size of the list is tested before an element is read, so a short
 * list gives a defined answer.
 */
#include "app/shell/command_line.h"

#include "support/case.h"
#include "support/strings.h"

namespace app {

std::optional<Mode> mode_of(const std::vector<std::string>& params, const platform::Environment& env) {
  if (params.empty()) return std::nullopt;
  const std::string& key = params[0];
  if (support::equal_ignoring_case(key, platform::setting(env, platform::settings::kTestingKey)))
    return Mode::testing;
  if (support::equal_ignoring_case(key, platform::setting(env, platform::settings::kManagerKey)))
    return Mode::manager;
  return std::nullopt;
}

std::string with_trailing_separator(std::string dir) {
  // The empty test guards back(), which needs at least one character. "DATA" becomes "DATA/", and
  // "DATA/" stays as it is.
  if (dir.empty() || (dir.back() != '/' && dir.back() != '\\')) dir += '/';
  return dir;
}

std::string data_directory(const std::vector<std::string>& params, const platform::Environment& env,
                           std::string_view program_dir) {
  std::string dir = params.size() < 3 ? platform::setting(env, platform::settings::kDataDir) : params[2];
  // Trimmed before the empty test, so a value made of blanks also falls back to program_dir.
  support::TRIM(dir);
  if (dir.empty()) dir = program_dir;
  return with_trailing_separator(std::move(dir));
}

bool proof_reading_of(const std::vector<std::string>& params) {
  return params.size() >= 2 && support::equal_ignoring_case(params[1], "P");
}

}  // namespace app
