// A scratch directory for one test: made by mkdtemp (through the platform), so that test
// programs running at the same time (ctest -j, --repeat, two build trees) never share one;
// removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <string_view>

namespace harness {

class ScratchDir {
 public:
  // prefix: the start of the directory's name ("zul-db-"); aborts when none can be made.
  explicit ScratchDir(std::string_view prefix);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace harness
