// A full disk for a test's own child process: the file-size limit of the process (RLIMIT_FSIZE)
// set, so that no write takes a file past that many bytes, and SIGXFSZ ignored, so that such
// a write fails (EFBIG, as a full disk fails it with ENOSPC) instead of ending the process.
// Set in a child, never in the test program itself: the limit holds for the whole process.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdint>

namespace harness {

// False when the system refuses the limit (the test then has nothing to show).
inline bool limit_file_size(std::uint64_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// The limit lifted again, as far as the hard limit allows (the disk has room again).
inline bool lift_file_size_limit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
  limit.rlim_cur = limit.rlim_max;
  return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

}  // namespace harness
