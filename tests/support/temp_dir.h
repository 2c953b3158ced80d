// A fresh directory for one test (a harness::ScratchDir), removed with everything in it at
// the end, with helpers for the files in it.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/harness/scratch_dir.h"

namespace support_test {

class TempDir {
 public:
  // The path of a name inside, as a string (ASCII names only).
  std::string operator/(const std::string& name) const { return (path() / name).string(); }
  const std::filesystem::path& path() const { return dir_.path(); }

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path() / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path() / name); }

 private:
  harness::ScratchDir dir_{"zul-support-"};
};

}  // namespace support_test
