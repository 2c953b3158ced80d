#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <utility>

#include "platform/cp866.h"
#include "platform/cp866_case.h"
#include "platform/kill_point.h"
#include "platform/plain_open.h"
#include "platform/power_cut.h"
#include "platform/rights.h"

namespace platform {

namespace {

// Names in the order of their capitals (bytes compared unsigned).
bool dos_name_less(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t ca = kCp866Upper[static_cast<std::uint8_t>(a[i])];
    const std::uint8_t cb = kCp866Upper[static_cast<std::uint8_t>(b[i])];
    if (ca != cb) return ca < cb;
  }
  // Equal up to here, so the shorter name comes first: AB before ABC.
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;  // names that differ only in case: a fixed order all the same
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

// The CP866 form of a host entry name, or nothing when the name is not UTF-8 text that
// CP866 can hold (such a file cannot be named from inside the program).
std::optional<std::string> cp866_name_of(std::string_view host_name) {
  // A host name cannot hold a NUL, so as the replacement it marks a character CP866 lacks. The way
  // back to UTF-8 must then give the same bytes: C1 81 would decode to "A", but returns as 41 and
  // is refused.
  std::string cp = utf8_to_cp866(host_name, '\0');
  if (cp.find('\0') != std::string::npos || cp866_to_utf8(cp) != host_name) return std::nullopt;
  return cp;
}

// Lets the handle close the directory on each way out of a function.
struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

bool host_exists(const std::string& host) {
  struct stat st {};
  // lstat does not follow links, so a symbolic link with a missing target still counts as an
  // existing name.
  return ::lstat(host.c_str(), &st) == 0;
}

bool host_is_directory(const std::string& host) {
  struct stat st {};
  // Here links are followed: a link to a directory serves as a directory.
  return ::stat(host.empty() ? "." : host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The directory part of a host path ("." for a bare name).
std::string host_parent(const std::string& host) {
  // Trailing slashes go first, so that a/b/ has the parent a and not a/b. The loop stops at one
  // character to keep the root.
  std::string h = host;
  while (h.size() > 1 && h.back() == '/') h.pop_back();
  const auto slash = h.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return h.substr(0, slash);
}

// ENOENT is "file not found" when the directory exists, else "path not found".
int error_for(int err, const std::string& host) {
  if (err == ENOENT) return host_is_directory(host_parent(host)) ? dos::kFileNotFound : dos::kPathNotFound;
  return dos_error_from_errno(err);
}

// The result of a system call, repeated while a signal interrupts it (-1 with EINTR).
template <class Call>
auto retrying(Call call) {
  // The type comes from the call itself, so calls returning int and ssize_t share this loop. It
  // must not be used for close(), whose descriptor is gone even after EINTR.
  decltype(call()) r;
  do {
    r = call();
  } while (r < 0 && errno == EINTR);
  return r;
}

// Moves `size` bytes, `done` of them moved so far, by repeated calls of `step` (one read or
// write from byte `done` on: the bytes it moved, or -1 with errno). A step that moves nothing
// is the end of the file for a read and a full disk for a write.
template <class Step>
int transfer(std::size_t size, std::size_t& done, bool writing, Step step) {
  while (done < size) {
    const ssize_t n = retrying([&] { return step(done); });
    // The callers have already refused a closed file, so EBADF here means that the open mode does
    // not allow this transfer.
    if (n < 0) return errno == EBADF ? dos::kAccessDenied : dos_error_from_errno(errno);
    // Reading less than asked for is still a success; the caller has to compare `done` with the
    // size to notice the end of the file.
    if (n == 0) return writing ? dos::kDiskFull : dos::kOk;
    done += static_cast<std::size_t>(n);
  }
  return dos::kOk;
}

// The entry of `dir` (host path, "" = current) that DOS would take for `component` (CP866).
std::optional<std::string> find_entry(const std::string& dir, std::string_view component) {
  DirHandle d(::opendir(dir.empty() ? "." : dir.c_str()));
  if (!d) return std::nullopt;
  std::optional<std::string> best;
  std::optional<std::string> best_cp;
  while (const dirent* e = ::readdir(d.get())) {
    const std::string_view host_name(e->d_name);
    auto cp = cp866_name_of(host_name);
    if (!cp || !equal_ignoring_case(*cp, component)) continue;
    // The host may hold Data and DATA side by side. Taking the first in name order makes the
    // choice independent of the order in which readdir delivers them.
    if (!best_cp || dos_name_less(*cp, *best_cp)) {
      best = std::string(host_name);
      best_cp = std::move(cp);
    }
  }
  return best;
}

// The test's power switch, when one is installed (power_cut.h).
PowerCut* power_cut() { return Installed<PowerCut>::has() ? &Installed<PowerCut>::get("") : nullptr; }

// Before each change of a file: the test's kill, when one is installed (kill_point.h).
void before_change() {
  if (Installed<KillPoint>::has()) Installed<KillPoint>::get("").step();
}

// Whether the host path names something other than a regular file or a directory (a link
// not followed).
bool names_special_file(const std::string& host) {
  struct stat st {};
  return ::lstat(host.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

// The program's own files in blocking mode again, and read without their access time
// being written: a shared file read after every write of it (a .DAT another station keeps
// rewriting) would otherwise have its inode written back on each read. The time is the
// owner's to keep off only: for another's file it is kept as the system keeps it.
bool set_blocking_without_atime(int fd) {
  const int flags = ::fcntl(fd, F_GETFL) & ~O_NONBLOCK;
  if (::fcntl(fd, F_SETFL, flags | O_NOATIME) == 0) return true;
  return errno == EPERM && ::fcntl(fd, F_SETFL, flags) == 0;
}

}  // namespace

namespace internal {

int open_host(const std::string& host, int flags, int mode, NamedBy named_by, int& fd) {
  fd = -1;
  const bool plain = named_by == NamedBy::program;
  const bool private_file = named_by == NamedBy::user_private;
  // Not following a link, and not waiting for a FIFO's other end before it can be refused.
  if (plain || private_file) flags |= O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  // A file of secrets is emptied only once it is known to be the user's own.
  const bool empty_private = private_file && (flags & O_TRUNC) != 0;
  if (private_file) {
    mode = 0600;
    flags &= ~O_TRUNC;
  }
  // A name the user typed is reached with his own rights: the lab group's rights that a
  // closed installation lends the program are for its own files alone.
  std::optional<RunnerRightsScope> own_rights;
  if (!plain) own_rights.emplace();
  const int opened = retrying([&] { return ::open(host.c_str(), flags | O_CLOEXEC, mode); });
  own_rights.reset();
  if (opened < 0) {
    const int err = errno;
    // A link not followed (ELOOP), a FIFO without a reader or a socket (ENXIO).
    if ((plain || private_file) && (err == ELOOP || err == ENXIO) && names_special_file(host))
      return dos::kNotPlainFile;
    return error_for(err, host);
  }
  struct stat st {};
  int code = dos::kOk;
  if (::fstat(opened, &st) != 0)
    code = dos_error_from_errno(errno);
  else if (S_ISDIR(st.st_mode))  // DOS opens no directory as a file
    code = dos::kAccessDenied;
  else if ((plain || private_file) && !S_ISREG(st.st_mode))
    code = dos::kNotPlainFile;
  else if (private_file && (st.st_uid != ::getuid() || ::fchmod(opened, 0600) != 0))
    code = dos::kAccessDenied;  // another user's file: his to read, not ours to fill
  else if (empty_private && ::ftruncate(opened, 0) != 0)
    code = dos_error_from_errno(errno);
  else if ((plain || private_file) && !set_blocking_without_atime(opened))
    code = dos_error_from_errno(errno);
  if (code != dos::kOk) {
    ::close(opened);
    return code;
  }
  fd = opened;
  return dos::kOk;
}

}  // namespace internal

// The general translation. Callers that know more about the failed call treat some codes before
// coming here: error_for splits ENOENT, transfer and truncate turn EBADF into access denied, and
// set_lock has its own list.
int dos_error_from_errno(int err) {
  switch (err) {
    case 0: return dos::kOk;
    case ENOENT: return dos::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return dos::kPathNotFound;
    case EMFILE:
    case ENFILE: return dos::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENOTEMPTY:
    case EMLINK: return dos::kAccessDenied;
    case EROFS: return dos::kWriteProtected;
    case EBADF: return dos::kInvalidHandle;
    case ENOMEM: return dos::kNotEnoughMemory;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return dos::kDiskFull;
    case EEXIST: return dos::kFileExists;
    case EAGAIN: return dos::kLockViolation;
    case ETXTBSY:
    case EBUSY: return dos::kSharingViolation;
    case ESPIPE: return dos::kSeekError;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return dos::kNotReady;
    case EXDEV: return 17;  // not the same device
    case ENOLCK:
    case EINVAL:
    case EOPNOTSUPP:
    case ENOSYS: return dos::kInvalidFunction;
    case EIO:
    default: return dos::kGeneralFailure;
  }
}

namespace {

// The name with each run of separators made one "/", each component as written: what the
// look-up below gives when every component exists as written.
std::string as_written(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (!is_separator(c))
      out += c;
    else if (out.empty() || out.back() != '/')
      out += '/';
  }
  return cp866_to_utf8(out);
}

}  // namespace

std::string host_path(std::string_view name) {
  // A name that exists as written is what DOS finds, every component of it: one look for the
  // whole, not one for each folder on the way.
  if (std::string written = as_written(name); !written.empty() && host_exists(written)) return written;
  std::string out;
  std::size_t i = 0;
  if (!name.empty() && is_separator(name[0])) {
    out = "/";
    while (i < name.size() && is_separator(name[i])) ++i;
  }
  bool look_up = true;  // false once a component is missing: nothing below it exists
  while (i < name.size()) {
    std::size_t end = i;
    while (end < name.size() && !is_separator(name[end])) ++end;
    const std::string_view component = name.substr(i, end - i);
    std::string host = cp866_to_utf8(component);
    if (look_up && component != "." && component != ".." && !host_exists(out + host)) {
      if (auto found = find_entry(out, component))
        host = std::move(*found);
      else
        look_up = false;
    }
    out += host;
    i = end;
    if (i < name.size()) {
      out += '/';
      while (i < name.size() && is_separator(name[i])) ++i;
    }
  }
  return out;
}

std::string full_path(std::string_view name) {
  std::string path;
  if (name.empty() || !is_separator(name[0])) {
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer)) path = utf8_to_cp866(buffer);
    path += '/';
  }
  path += name;
  // Noted now because the split below drops the separators.
  const bool trailing = !name.empty() && is_separator(name.back());

  std::vector<std::string_view> parts;
  // The parts are views into `path`, so it must not change until the result is built.
  const std::string_view all(path);
  std::size_t i = 0;
  while (i < all.size()) {
    while (i < all.size() && is_separator(all[i])) ++i;
    std::size_t end = i;
    while (end < all.size() && !is_separator(all[end])) ++end;
    const std::string_view part = all.substr(i, end - i);
    i = end;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // At the root there is nothing to remove, so /../a is /a.
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (const auto& p : parts) {
    out += '/';
    out += p;
  }
  // With no parts left the result is the root itself; otherwise the slash is added only if the
  // name ended in a separator.
  if (out.empty() || trailing) out += '/';
  return out;
}

// --- File ---

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

// The file held so far is closed first, and the result of that close is dropped. Without the self
// check, assigning a file to itself would close it.
File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

// A destructor cannot report a failed close; a caller who needs that result has to call close()
// first.
File::~File() { close(); }

int File::open(std::string_view name, Access access, NamedBy named_by) {
  if (is_open()) close();
  int flags = 0;
  switch (access) {
    case Access::read: flags = O_RDONLY; break;
    case Access::write: flags = O_WRONLY; break;
    case Access::read_write: flags = O_RDWR; break;
  }
  return internal::open_host(host_path(name), flags, 0, named_by, fd_);
}

int File::create(std::string_view name, NamedBy named_by) {
  if (is_open()) close();
  before_change();
  return internal::open_host(host_path(name), O_RDWR | O_CREAT | O_TRUNC, 0666, named_by, fd_);
}

int File::create_beside(std::string_view name, std::string& made) {
  made.clear();
  if (is_open()) close();
  before_change();
  // The process's number and a random one: a name taken already, by another caller or left by
  // a killed process, is passed over (O_EXCL).
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate =
        std::string(name) + ".$" + std::to_string(::getpid()) + "-" + std::to_string(random() % 1000000);
    const int code =
        internal::open_host(host_path(candidate), O_RDWR | O_CREAT | O_EXCL, 0666, NamedBy::program, fd_);
    if (code == dos::kOk) made = candidate;
    if (code != dos::kFileExists) return code;
  }
  return dos::kFileExists;
}

int File::close() {
  if (!is_open()) return dos::kInvalidHandle;
  // The member is cleared before the call, so a later close, such as the destructor's, cannot hit
  // a descriptor number that has been given out again.
  const int fd = std::exchange(fd_, -1);
  // After close() the descriptor is gone even when it reports an error (EINTR included).
  if (::close(fd) != 0 && errno != EINTR) return dos_error_from_errno(errno);
  return dos::kOk;
}

int File::read(void* buffer, std::size_t size, std::size_t& done) {
  done = 0;
  if (!is_open()) return dos::kInvalidHandle;
  auto* p = static_cast<char*>(buffer);
  // read() moves the file's offset by itself, so only the buffer address and the remaining size
  // depend on `at`.
  return transfer(size, done, false, [&](std::size_t at) { return ::read(fd_, p + at, size - at); });
}

int File::write(const void* buffer, std::size_t size, std::size_t& done) {
  done = 0;
  if (!is_open()) return dos::kInvalidHandle;
  before_change();
  if (PowerCut* cut = power_cut()) {
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at >= 0 && !cut->before_write(fd_, static_cast<std::uint64_t>(at), size)) {
      ::lseek(fd_, static_cast<off_t>(size), SEEK_CUR);
      done = size;
      return dos::kOk;
    }
  }
  const auto* p = static_cast<const char*>(buffer);
  return transfer(size, done, true, [&](std::size_t at) { return ::write(fd_, p + at, size - at); });
}

int File::read_at(std::uint64_t position, void* buffer, std::size_t size, std::size_t& done) const {
  done = 0;
  if (!is_open()) return dos::kInvalidHandle;
  // Checks the end of the range by subtraction, since position + size could wrap round and pass
  // for a small offset.
  if (position > static_cast<std::uint64_t>(INT64_MAX) - size) return dos::kSeekError;
  auto* p = static_cast<char*>(buffer);
  return transfer(size, done, false, [&](std::size_t at) {
    // pread leaves the file's own offset alone, so this can be mixed with read() and seek()
    // without disturbing them.
    return ::pread(fd_, p + at, size - at, static_cast<off_t>(position + at));
  });
}

int File::write_at(std::uint64_t position, const void* buffer, std::size_t size, std::size_t& done) {
  done = 0;
  if (!is_open()) return dos::kInvalidHandle;
  if (position > static_cast<std::uint64_t>(INT64_MAX) - size) return dos::kSeekError;
  before_change();
  if (PowerCut* cut = power_cut(); cut && !cut->before_write(fd_, position, size)) {
    done = size;
    return dos::kOk;
  }
  const auto* p = static_cast<const char*>(buffer);
  return transfer(size, done, true, [&](std::size_t at) {
    return ::pwrite(fd_, p + at, size - at, static_cast<off_t>(position + at));
  });
}

int File::seek(std::uint64_t position) {
  if (!is_open()) return dos::kInvalidHandle;
  // A larger value would turn negative as off_t. A position past the end of the file is accepted;
  // the file grows only when something is written there.
  if (position > static_cast<std::uint64_t>(INT64_MAX)) return dos::kSeekError;
  if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) return dos_error_from_errno(errno);
  return dos::kOk;
}

int File::position(std::uint64_t& position) const {
  position = 0;
  if (!is_open()) return dos::kInvalidHandle;
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0) return dos_error_from_errno(errno);
  position = static_cast<std::uint64_t>(at);
  return dos::kOk;
}

int File::size(std::uint64_t& size) const {
  size = 0;
  if (!is_open()) return dos::kInvalidHandle;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return dos_error_from_errno(errno);
  size = static_cast<std::uint64_t>(st.st_size);
  return dos::kOk;
}

int File::truncate() {
  if (!is_open()) return dos::kInvalidHandle;
  before_change();
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0) return dos_error_from_errno(errno);
  if (PowerCut* cut = power_cut(); cut && !cut->before_truncate(fd_, static_cast<std::uint64_t>(at)))
    return dos::kOk;
  const int r = retrying([&] { return ::ftruncate(fd_, at); });
  if (r != 0) return errno == EINVAL || errno == EBADF ? dos::kAccessDenied : dos_error_from_errno(errno);
  return dos::kOk;
}

bool File::on_network_drive() const {
  struct statfs fs {};
  // A closed file or a failed query counts as not being on a network drive.
  if (!is_open() || ::fstatfs(fd_, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x65735546:  // FUSE
    case 0x00C36400:  // Ceph
    case 0x01021997:  // 9P
    case 0x5346414F:  // AFS
    case 0x0BD00BD0:  // Lustre
      return true;
    default: return false;
  }
}

namespace {

int sync_file(int fd, int (*sync)(int)) {
  if (fd < 0) return dos::kInvalidHandle;
  before_change();
  // Under a test's power switch the disk is its model, and the sync its step.
  if (PowerCut* cut = power_cut()) {
    cut->sync(fd);
    return dos::kOk;
  }
  const int r = retrying([&] { return sync(fd); });
  // A device or pipe has nothing to commit.
  if (r != 0 && errno != EINVAL && errno != EROFS) return dos_error_from_errno(errno);
  return dos::kOk;
}

}  // namespace

// Flushes the data and all of the file's metadata.
int File::commit() { return sync_file(fd_, ::fsync); }

// May leave out metadata not needed to read the data back, such as the modification time; a
// changed size is still flushed.
int File::commit_data() { return sync_file(fd_, ::fdatasync); }

int File::close_to_others(bool group_writes) {
  if (!is_open()) return dos::kInvalidHandle;
  if (::fchmod(fd_, group_writes ? 0660 : 0640) != 0) return dos_error_from_errno(errno);
  return dos::kOk;
}

namespace {

int set_lock(int fd, short type, std::uint32_t offset, std::uint32_t length) {
  if (fd < 0) return dos::kInvalidHandle;
  // To fcntl a length of 0 means "up to the end of the file, however far it grows", so an empty
  // range must not reach it.
  if (length == 0) return dos::kOk;  // an empty range: nothing to lock
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(length);
  fl.l_pid = 0;  // required for open file description locks
  // These locks belong to the open file description and not to the process: two File objects that
  // opened the same file separately exclude each other even within one program. The call does not
  // wait; a range held elsewhere fails at once and becomes a lock violation.
  const int r = retrying([&] { return ::fcntl(fd, F_OFD_SETLK, &fl); });
  if (r == 0) return dos::kOk;
  switch (errno) {
    case EAGAIN:
    case EACCES: return dos::kLockViolation;
    case EINVAL:
    case ENOLCK:
    case EOPNOTSUPP:
    case ENOSYS: return dos::kInvalidFunction;
    case EBADF: return dos::kAccessDenied;  // a lock the handle's access does not allow
    default: return dos_error_from_errno(errno);
  }
}

}  // namespace

// An exclusive lock needs a file opened for writing; on a read-only one the answer is access
// denied.
int File::lock(std::uint32_t offset, std::uint32_t length) { return set_lock(fd_, F_WRLCK, offset, length); }

// Shared locks may overlap one another but not an exclusive lock, and they need a file opened for
// reading.
int File::lock_shared(std::uint32_t offset, std::uint32_t length) {
  return set_lock(fd_, F_RDLCK, offset, length);
}

int File::unlock(std::uint32_t offset, std::uint32_t length) {
  return set_lock(fd_, F_UNLCK, offset, length);
}

std::size_t page_size() {
  // Asked once and kept for later calls. sysconf gives -1 on failure, and then 4096 stands in.
  static const long size = ::sysconf(_SC_PAGESIZE);
  return size > 0 ? static_cast<std::size_t>(size) : 4096;
}

// --- names ---

int erase_file(std::string_view name) {
  before_change();
  const std::string host = host_path(name);
  struct stat st {};
  if (::lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return dos::kAccessDenied;
  if (::unlink(host.c_str()) != 0) return error_for(errno, host);
  return dos::kOk;
}

int rename_file(std::string_view from, std::string_view to) {
  before_change();
  const std::string host_from = host_path(from);
  const std::string host_to = host_path(to);
  struct stat st {};
  if (::lstat(host_from.c_str(), &st) != 0) return error_for(errno, host_from);
  // DOS never replaces an existing name. The target found is the source itself when the
  // names differ only in case (the lookup ignores case): nothing to do then.
  struct stat st_to {};
  if (::lstat(host_to.c_str(), &st_to) == 0)
    return st_to.st_dev == st.st_dev && st_to.st_ino == st.st_ino ? dos::kOk : dos::kAccessDenied;
  if (::renameat2(AT_FDCWD, host_from.c_str(), AT_FDCWD, host_to.c_str(), RENAME_NOREPLACE) == 0)
    return dos::kOk;
  if (errno == EEXIST) return dos::kAccessDenied;
  // A file system without RENAME_NOREPLACE: the check above stands in for it.
  if ((errno == EINVAL || errno == ENOSYS) && ::rename(host_from.c_str(), host_to.c_str()) == 0)
    return dos::kOk;
  return error_for(errno, host_to);
}

int replace_file(std::string_view from, std::string_view to) {
  before_change();
  const std::string host_from = host_path(from);
  const std::string host_to = host_path(to);
  if (::rename(host_from.c_str(), host_to.c_str()) == 0) return dos::kOk;
  return errno == ENOENT ? error_for(errno, host_from) : error_for(errno, host_to);
}

// Makes one level only; when the parent is missing too, the answer is path not found.
int make_directory(std::string_view name) {
  const std::string host = host_path(name);
  if (::mkdir(host.c_str(), 0777) != 0) {
    if (errno == EEXIST) return dos::kAccessDenied;  // as DOS answers for an existing name
    return error_for(errno, host);
  }
  return dos::kOk;
}

int make_temporary_directory(std::string_view prefix, std::string& made) {
  made.clear();
  const char* tmp = running_with_borrowed_rights() ? nullptr : std::getenv("TMPDIR");
  std::string pattern = tmp && *tmp ? tmp : "/tmp";
  if (pattern.back() != '/') pattern += '/';
  pattern += cp866_to_utf8(prefix);
  pattern += "XXXXXX";
  if (!::mkdtemp(pattern.data())) return dos_error_from_errno(errno);
  made = utf8_to_cp866(pattern);
  return dos::kOk;
}

bool file_exists(std::string_view name) {
  struct stat st {};
  // Links are followed, so a link to a regular file counts; directories, devices and pipes do not.
  return ::stat(host_path(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool directory_exists(std::string_view name) {
  struct stat st {};
  return ::stat(host_path(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool special_file(std::string_view name) {
  struct stat st {};
  return ::stat(host_path(name).c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

// Device and inode together tell whether two names lead to the same file, whatever their spelling
// or links. On failure the id is left in its initial state.
int file_id(std::string_view name, FileId& id) {
  id = {};
  const std::string host = host_path(name);
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0) return error_for(errno, host);
  id.device = static_cast<std::uint64_t>(st.st_dev);
  id.inode = static_cast<std::uint64_t>(st.st_ino);
  return dos::kOk;
}

std::uint32_t pack_dos_time(int year, int month, int day, int hour, int minute, int second) {
  // DOS stamps cover 1980..2107; earlier times show as the first moment of 1980.
  if (year < 1980) return pack_dos_time(1980, 1, 1, 0, 0, 0);
  // 58 is the last second a stamp can hold, as seconds are stored in steps of two.
  if (year > 2107) return pack_dos_time(2107, 12, 31, 23, 59, 58);
  // The date goes in the upper half and the year on top, so a later stamp is also the larger
  // number. 2026-12-22 gives 46, 12 and 22, packed as 0x5D96; 02:10:00 packs as 0x1140, and the
  // whole is 0x5D961140.
  const std::uint32_t date =
      static_cast<std::uint32_t>(((year - 1980) << 9) | ((month & 0x0F) << 5) | (day & 0x1F));
  const std::uint32_t time =
      static_cast<std::uint32_t>(((hour & 0x1F) << 11) | ((minute & 0x3F) << 5) | ((second / 2) & 0x1F));
  return (date << 16) | time;
}

namespace {

std::uint32_t dos_time_of(std::time_t t) {
  struct tm local {};
  if (!::localtime_r(&t, &local)) return pack_dos_time(1980, 1, 1, 0, 0, 0);
  // The C library counts years from 1900 and months from 0.
  return pack_dos_time(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                       local.tm_sec);
}

}  // namespace

int File::time_stamp(std::uint32_t& dos_time) const {
  dos_time = 0;
  if (!is_open()) return dos::kInvalidHandle;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return dos_error_from_errno(errno);
  dos_time = dos_time_of(st.st_mtime);
  return dos::kOk;
}

int file_time(std::string_view name, std::uint32_t& dos_time) {
  dos_time = 0;
  const std::string host = host_path(name);
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0) return error_for(errno, host);
  dos_time = dos_time_of(st.st_mtime);
  return dos::kOk;
}

namespace {

// One part of a name (the name or the extension) against the same part of a mask.
bool match_part(std::string_view part, std::string_view mask) {
  std::size_t p = 0;
  for (char m : mask) {
    if (m == '*') return true;  // the rest of the part, whatever it holds
    if (m == '?') {
      if (p < part.size()) ++p;  // past the end "?" matches the padding of a short name
      continue;
    }
    if (p >= part.size() || cp866_upper(part[p]) != cp866_upper(m)) return false;
    ++p;
  }
  return p == part.size();
}

void split_name(std::string_view s, std::string_view& base, std::string_view& ext) {
  // The last dot divides the name: A.B.TXT has the base A.B and the extension TXT.
  const auto dot = s.rfind('.');
  if (dot == std::string_view::npos) {
    base = s;
    ext = {};
  } else {
    base = s.substr(0, dot);
    ext = s.substr(dot + 1);
  }
}

}  // namespace

// Base and extension are matched separately, and a missing extension is an empty one. So *.* also
// takes README, while * alone takes only names with an empty extension.
bool match_dos_mask(std::string_view name, std::string_view mask) {
  if (mask.empty() || name.empty()) return false;
  std::string_view name_base, name_ext, mask_base, mask_ext;
  split_name(name, name_base, name_ext);
  split_name(mask, mask_base, mask_ext);
  return match_part(name_base, mask_base) && match_part(name_ext, mask_ext);
}

int find_files(std::string_view dir_and_mask, std::vector<DirEntry>& out, bool include_directories) {
  out.clear();
  std::size_t cut = dir_and_mask.size();
  while (cut > 0 && !is_separator(dir_and_mask[cut - 1])) --cut;
  const std::string_view dir = dir_and_mask.substr(0, cut);
  const std::string_view mask = dir_and_mask.substr(cut);

  std::string host_dir = dir.empty() ? std::string() : host_path(dir);
  // Entry names are appended directly to this text below, so it has to end in a slash.
  if (!host_dir.empty() && host_dir.back() != '/') host_dir += '/';
  DirHandle d(::opendir(host_dir.empty() ? "." : host_dir.c_str()));
  if (!d) {
    if (errno == ENOENT || errno == ENOTDIR) return dos::kPathNotFound;
    return dos_error_from_errno(errno);
  }
  while (const dirent* e = ::readdir(d.get())) {
    const std::string_view host_name(e->d_name);
    if (host_name == "." || host_name == "..") continue;
    auto cp = cp866_name_of(host_name);
    if (!cp || !match_dos_mask(*cp, mask)) continue;
    struct stat st {};
    // An entry deleted since it was listed, or a link without a target, is passed over and does
    // not fail the search.
    if (::stat((host_dir + std::string(host_name)).c_str(), &st) != 0) continue;
    const bool is_dir = S_ISDIR(st.st_mode);
    // Directories appear only on request; devices, pipes and sockets never do.
    if (is_dir ? !include_directories : !S_ISREG(st.st_mode)) continue;
    DirEntry entry;
    entry.name = std::move(*cp);
    entry.directory = is_dir;
    entry.size = static_cast<std::uint64_t>(st.st_size);
    entry.dos_time = dos_time_of(st.st_mtime);
    out.push_back(std::move(entry));
  }
  // readdir promises no order, so sorting is what makes the list repeatable.
  std::sort(out.begin(), out.end(),
            [](const DirEntry& a, const DirEntry& b) { return dos_name_less(a.name, b.name); });
  // Finding nothing is reported as a code of its own, so callers must not treat every nonzero
  // result as a failed search.
  return out.empty() ? dos::kNoMoreFiles : dos::kOk;
}

}  // namespace platform
