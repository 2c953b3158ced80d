// Small helpers of the OS-service tests: a temporary directory and script files.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/cp866.h"
#include "tests/harness/scratch_dir.h"

namespace zul_test {

// A fresh directory (a harness::ScratchDir), removed with its contents.
class TempDir {
 public:
  const std::filesystem::path& path() const { return dir_.path(); }
  // The host path (UTF-8) of a name inside, given in UTF-8.
  std::string host(const std::string& utf8_name = "") const {
    return utf8_name.empty() ? path().string() : (path() / utf8_name).string();
  }
  // The same as CP866 text, as the program names files.
  std::string dos(const std::string& utf8_name = "") const {
    return platform::utf8_to_cp866(host(utf8_name));
  }

 private:
  harness::ScratchDir dir_{"zul-os-"};
};

inline void write_file(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A shell script, made executable.
inline void write_script(const std::filesystem::path& p, const std::string& body) {
  write_file(p, "#!/bin/sh\n" + body);
  std::filesystem::permissions(p, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                      std::filesystem::perms::group_exec);
}

}  // namespace zul_test
