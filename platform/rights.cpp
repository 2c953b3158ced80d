#include "platform/rights.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/cp866.h"

namespace platform {

bool running_with_borrowed_rights() {
  return ::getauxval(AT_SECURE) != 0 || ::getgid() != ::getegid() || ::getuid() != ::geteuid();
}

namespace {

std::optional<gid_t> group_id(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (name.find_first_not_of("0123456789") == std::string::npos) {
    errno = 0;
    const unsigned long n = std::strtoul(name.c_str(), nullptr, 10);
    if (errno != 0 || n > static_cast<unsigned long>(static_cast<gid_t>(-1) - 1)) return std::nullopt;
    return static_cast<gid_t>(n);
  }
  std::vector<char> buffer(16384);
  struct group g {};
  struct group* found = nullptr;
  while (::getgrnam_r(name.c_str(), &g, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
    buffer.resize(buffer.size() * 2);
  if (!found) return std::nullopt;
  return found->gr_gid;
}

bool written_by_root_alone(const struct stat& st) {
  return st.st_uid == 0 && ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)));
}

}  // namespace

bool runner_belongs_to(std::string_view group) {
  if (::getuid() == 0) return true;
  const std::optional<gid_t> gid = group_id(cp866_to_utf8(group));
  if (!gid) return false;
  if (::getgid() == *gid) return true;
  const int n = ::getgroups(0, nullptr);
  if (n <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(n));
  const int got = ::getgroups(n, groups.data());
  for (int i = 0; i < got; ++i)
    if (groups[static_cast<std::size_t>(i)] == *gid) return true;
  return false;
}

void close_new_files_to_others() { ::umask(S_IRWXO); }

std::optional<std::string> read_root_owned_file(std::string_view name, std::size_t limit, std::string& why_not) {
  const std::string host = cp866_to_utf8(name);
  const auto refuse = [&](std::string_view what, const std::string& whose) -> std::optional<std::string> {
    why_not = std::string(what) + " " + utf8_to_cp866(whose);
    return std::nullopt;
  };
  const int fd = ::open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return refuse("Не открывается файл установки"_cp, host);
  struct stat st {};
  std::string text;
  bool sound = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && written_by_root_alone(st);
  if (sound && static_cast<std::size_t>(st.st_size) <= limit) {
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    text.resize(done);
  }
  ::close(fd);
  if (!sound) return refuse("Файл установки должен принадлежать root, и писать в него может только root:"_cp, host);
  if (static_cast<std::size_t>(st.st_size) > limit) return refuse("Файл установки слишком велик:"_cp, host);
  // Every directory above it: nobody but root may put another file in its place. Its own
  // directory is the program's, whose help, forms and descriptors lie beside it: nobody but
  // root may put any file there, not even one of his own in a sticky directory.
  bool own = true;
  for (std::string dir = host; dir.size() > 1; own = false) {
    const auto slash = dir.rfind('/');
    dir.erase(slash == 0 || slash == std::string::npos ? 1 : slash);
    struct stat ds {};
    if (::stat(dir.c_str(), &ds) != 0 || !written_by_root_alone(ds) ||
        (own && (ds.st_mode & (S_IWGRP | S_IWOTH)) != 0))
      return refuse("Каталог файла установки должен принадлежать root, и писать в него может только root:"_cp, dir);
  }
  return text;
}

std::optional<std::string> canonical_directory(std::string_view name) {
  char resolved[PATH_MAX];
  const std::string host = cp866_to_utf8(name);
  if (!::realpath(host.c_str(), resolved)) return std::nullopt;
  struct stat st {};
  if (::stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return utf8_to_cp866(resolved);
}

RunnerRightsScope::RunnerRightsScope() {
  if (::getgid() == ::getegid()) return;
  borrowed_ = static_cast<unsigned>(::getegid());
  switched_ = ::setegid(::getgid()) == 0;
}

RunnerRightsScope::~RunnerRightsScope() {
  if (switched_) (void)::setegid(static_cast<gid_t>(borrowed_));
}

bool drop_borrowed_rights_in_child() {
  const gid_t gid = ::getgid();
  const uid_t uid = ::getuid();
  if (::getegid() != gid && ::setresgid(gid, gid, gid) != 0) return false;
  if (::geteuid() != uid && ::setresuid(uid, uid, uid) != 0) return false;
  return ::getegid() == gid && ::geteuid() == uid;
}

}  // namespace platform

#if defined(__SANITIZE_ADDRESS__)
// The sanitized build: LeakSanitizer stops the process's threads as a debugger would, which a
// process with borrowed rights (not dumpable) refuses; it checks the runs without them alone.
extern "C" int __lsan_is_turned_off() { return platform::running_with_borrowed_rights() ? 1 : 0; }
#endif
