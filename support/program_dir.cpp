// PROGRAM_DIR apart from the other helpers: it reaches the platform's own-path service.
#include "platform/process.h"
#include "support/file_helpers.h"
#include "support/runtime.h"

namespace support {

std::string PROGRAM_DIR() {
  std::string path = runtime().program_path;
  if (path.empty()) path = platform::own_program_path("");
  std::string dir = directory_of(path);
  return dir.empty() ? std::string("./") : dir;
}

}  // namespace support
