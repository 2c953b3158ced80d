// The demo data directory that `make run` starts on, made by tools/demo_data for a test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace app_test {

namespace fs = std::filesystem;

struct ToolRun {
  int exit_code = -1;
  std::string output;  // standard output and error
};

// The tool on those sources; `today` (YYYY-MM-DD) empty: the machine's date.
inline ToolRun make_demo_data(const fs::path& sources, const fs::path& target,
                              const std::string& today = "") {
  const fs::path log = target.parent_path() / "demo_data.log";
  const std::string command = "\"" ZUL_BINARY_DIR "/tools/demo_data\" \"" + sources.string() +
                              "\" \"" ZUL_PROGRAM_DIR "\" \"" + target.string() + "\" " + today + " >\"" +
                              log.string() + "\" 2>&1";
  const int status = std::system(command.c_str());
  ToolRun r;
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(log);
  r.output.assign(std::istreambuf_iterator<char>(in), {});
  return r;
}

// The sources of the demo data, data/demo.
inline const fs::path kSources = fs::path(ZUL_FIXTURES_DIR) / ".." / ".." / "data" / "demo";

}  // namespace app_test
