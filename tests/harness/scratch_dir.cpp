/*
 * Makes the directory in the constructor, converting its CP866 name to UTF-8 for path_, and
 * deletes the tree in the destructor.
 */
#include "tests/harness/scratch_dir.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/cp866.h"
#include "platform/files.h"

namespace harness {

ScratchDir::ScratchDir(std::string_view prefix) {
  std::string made;
  if (const int e = platform::make_temporary_directory(prefix, made)) {
    std::fprintf(stderr, "no scratch directory could be made (DOS error %d)\n", e);
    std::abort();
  }
  path_ = platform::cp866_to_utf8(made);
}

ScratchDir::~ScratchDir() {
  // With an error code, a failed removal is ignored, not thrown from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace harness
