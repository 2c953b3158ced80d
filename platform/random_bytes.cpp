#include "platform/random_bytes.h"

#include <sys/random.h>

#include <cerrno>

#include "platform/files.h"

namespace platform {

int random_bytes(std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t got = ::getrandom(out.data() + done, out.size() - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return dos_error_from_errno(errno);
    }
    done += static_cast<std::size_t>(got);
  }
  return dos::kOk;
}

}  // namespace platform
