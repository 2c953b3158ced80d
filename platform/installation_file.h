// The file of a closed installation, `zul.conf` in the program directory: the settings that
// no user may change at a station, kept where only root writes.
//
// UTF-8 text, one setting a line as `NAME=VALUE` (blanks around either trimmed); empty lines
// and lines starting with "#" are skipped. The names are those of the environment variables
// the file stands in for:
//   ZUL              a data directory the installation serves (absolute; may repeat; the
//                    first is the one used when the command line names none)
//   ZUL_TEACHERS     the teachers' group (name or number): its members may work as managers
//                    and proof-read; everyone else gets only the testing station
//   ZUL_MANAGER_KEY, ZUL_TESTING_KEY, ZUL_PRINTER, ZUL_MEMORY_KB   as the variables
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::string_view kInstallationFileName = "zul.conf";
// A larger file is no file of ours: refused before it is read whole.
inline constexpr std::size_t kInstallationFileLimit = 64 * 1024;

struct InstallationFile {
  std::vector<std::string> data_dirs;  // CP866, in the file's order
  std::string teachers;                // CP866; empty: nobody but root is a teacher
  // The settings the file gives for environment variables, CP866.
  struct Value {
    std::string name, value;
  };
  std::vector<Value> settings;
  // What is wrong with the file, one Russian message (CP866) a line; a file with any of them
  // is not used.
  std::vector<std::string> errors;

  // The file's value of variable `name`; nullptr when it gives none.
  const std::string* setting(std::string_view name) const;
};

// Parses the file's text (UTF-8). Every line the file cannot mean is an error naming its
// number: an unknown name, a line without "=", an empty value, a relative data directory, a
// name other than ZUL given twice; a file without any data directory is an error too.
InstallationFile parse_installation_file(std::string_view text);

}  // namespace platform
