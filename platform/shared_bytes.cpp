/*
 * Maps the first bytes of a file as shared memory. The descriptor lives only for the duration of
 * map, and the pair at_ and size_ changes together, so that unmap, which map also runs first,
 * releases exactly what was mapped.
 */
#include "platform/shared_bytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <string>

#include "platform/files.h"

namespace platform {

int SharedBytes::map(std::string_view name, std::size_t size) {
  unmap();
  const std::string host = host_path(name);
  int fd;
  do {
    fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return dos_error_from_errno(errno);
  struct stat st {};
  int e = dos::kOk;
  // Lengthened only when short: another process may have stored in it already.
  if (::fstat(fd, &st) != 0 ||
      (static_cast<std::size_t>(st.st_size) < size && ::ftruncate(fd, static_cast<off_t>(size)) != 0))
    e = dos_error_from_errno(errno);
  if (e == dos::kOk) {
    void* at = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // mmap reports failure as MAP_FAILED, not null; stored in at_, it would make mapped() true.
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
