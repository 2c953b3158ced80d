#include "platform/shared_bytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <string>

#include "platform/files.h"
#include "platform/plain_open.h"

namespace platform {

int SharedBytes::map(std::string_view name, std::size_t size) {
  unmap();
  int fd = -1;
  if (const int code = internal::open_host(host_path(name), O_RDWR | O_CREAT, 0666, NamedBy::program, fd))
    return code;
  struct stat st {};
  int e = dos::kOk;
  // Lengthened only when short: another process may have stored in it already.
  if (::fstat(fd, &st) != 0 ||
      (static_cast<std::size_t>(st.st_size) < size && ::ftruncate(fd, static_cast<off_t>(size)) != 0))
    e = dos_error_from_errno(errno);
  if (e == dos::kOk) {
    void* at = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (at == MAP_FAILED) {
      e = dos_error_from_errno(errno);
    } else {
      at_ = at;
      size_ = size;
    }
  }
  ::close(fd);  // the mapping stays
  return e;
}

void SharedBytes::unmap() {
  if (at_) ::munmap(at_, size_);
  at_ = nullptr;
  size_ = 0;
}

}  // namespace platform
