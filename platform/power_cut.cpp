/*
 * Records what each changed file held at its last sync and rebuilds from that record what a power
 * cut would leave. The two before_ calls must come ahead of the change, since they read the old
 * size and bytes from the file itself. A sync drops the file's record, and cut() turns the
 * remaining records into the surviving contents. Reads and repairs go through handles opened here,
 * so they count as no steps.
 */
#include "platform/power_cut.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/files.h"

namespace platform {

namespace {

std::uint64_t size_of(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// Loops because pwrite may write less than asked; an error ends it with the rest unwritten.
void write_all(int fd, std::uint64_t at, const std::uint8_t* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::pwrite(fd, p, n, static_cast<off_t>(at));
    if (w <= 0) return;
    p += w;
    at += static_cast<std::uint64_t>(w);
    n -= static_cast<std::size_t>(w);
  }
}

}  // namespace

PowerCut::~PowerCut() {
  for (auto& [key, u] : files_) ::close(u.fd);
}

bool PowerCut::step() {
  if (steps_ >= limit_) return false;
  ++steps_;
  return true;
}

PowerCut::Unsynced* PowerCut::unsynced(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return nullptr;
  // Device and inode name the file itself, so several descriptors on one file share one record.
  const auto key =
      std::make_pair(static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino));
  auto found = files_.find(key);
  if (found != files_.end()) return &found->second;
  // A handle of its own on the same file (not a duplicate, which would share the file's locks).
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const int own = ::open(self.c_str(), O_RDWR | O_CLOEXEC);
  if (own < 0) return nullptr;
  Unsynced& u = files_[key];
  u.fd = own;
  // The change has not been made yet, so the present size is still the synced one.
  u.synced_size = u.least_size = static_cast<std::uint64_t>(st.st_size);
  return &u;
}

void PowerCut::keep_page(Unsynced& u, std::uint64_t page, std::uint64_t size) {
  if (u.synced_pages.count(page)) return;  // the first change since the sync saw it as synced
  const std::uint64_t from = page * page_size();
  // Only bytes inside the file are kept: with 4096-byte pages and a 5000-byte file, page 1 keeps
  // 904 bytes and page 2 keeps none.
  std::vector<std::uint8_t> bytes(from < size ? std::min<std::uint64_t>(page_size(), size - from) : 0);
  if (!bytes.empty() && ::pread(u.fd, bytes.data(), bytes.size(), static_cast<off_t>(from)) !=
                            static_cast<ssize_t>(bytes.size()))
    bytes.clear();
  u.synced_pages.emplace(page, std::move(bytes));
}

bool PowerCut::before_write(int fd, std::uint64_t at, std::size_t n) {
  if (!step()) return false;
  // An empty write still counts as a step but touches no page; skipping it also keeps at + n - 1
  // from wrapping below zero.
  Unsynced* u = n > 0 ? unsynced(fd) : nullptr;
  if (!u) return true;
  const std::uint64_t size = size_of(u->fd);
  // With 4096-byte pages, 200 bytes at 4000 end at 4199 and so touch pages 0 and 1.
  for (std::uint64_t p = at / page_size(); p <= (at + n - 1) / page_size(); ++p) keep_page(*u, p, size);
  return true;
}

bool PowerCut::before_truncate(int fd, std::uint64_t size) {
  if (!step()) return false;
  Unsynced* u = unsynced(fd);
  if (!u) return true;
  const std::uint64_t now = size_of(u->fd);
  if (size < now)
    for (std::uint64_t p = size / page_size(); p <= (now - 1) / page_size(); ++p) keep_page(*u, p, now);
  // Growing the file changes no page and leaves this as it was; a later regrowth cannot bring the
  // least size back up.
  u->least_size = std::min(u->least_size, size);
  return true;
}

void PowerCut::sync(int fd) {
  struct stat st {};
  // With the power off the record stays, so the changes still count as unsynced.
  if (!step() || ::fstat(fd, &st) != 0) return;
  const auto found =
      files_.find({static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)});
  if (found == files_.end()) return;
  ::close(found->second.fd);
  files_.erase(found);
}

void PowerCut::restore(Unsynced& u, Lost lost) {
  if (lost == Lost::none || u.synced_pages.empty()) {
    // A file that was only lengthened has no kept pages, yet its size must still go back.
    if (lost == Lost::all && size_of(u.fd) != u.synced_size)
      (void)::ftruncate(u.fd, static_cast<off_t>(u.synced_size));
    return;
  }
  const std::uint64_t page = page_size();
  const std::uint64_t now = size_of(u.fd);
  // The pages whose change did not reach the disk.
  std::vector<std::uint64_t> gone;
  if (lost == Lost::all)
    for (const auto& [p, bytes] : u.synced_pages) gone.push_back(p);
  else
    gone.push_back(lost == Lost::last_page ? u.synced_pages.rbegin()->first : u.synced_pages.begin()->first);
  // The size on the disk, and below which bytes of a lost page are as synced (above it the
  // page had been truncated away: zeros).
  std::uint64_t size = u.synced_size;
  std::uint64_t kept_below = u.synced_size;
  if (lost != Lost::all) {
    // Each surviving page carries the size up to its own end. With 4096-byte pages, a file grown
    // from 4096 to 10000 bytes changes pages 1 and 2: losing page 2 leaves 8192 bytes, losing page
    // 1 leaves 10000 with zeros in the gap.
    size = kept_below = u.least_size;
    for (const auto& [p, bytes] : u.synced_pages)
      if (std::find(gone.begin(), gone.end(), p) == gone.end())
        size = std::max(size, std::min((p + 1) * page, now));
  }
  (void)::ftruncate(u.fd, static_cast<off_t>(size));
  for (std::uint64_t p : gone) {
    const std::uint64_t from = p * page;
    if (from >= size) continue;
    std::vector<std::uint8_t> bytes(std::min(page, size - from), 0);
    const std::vector<std::uint8_t>& synced = u.synced_pages[p];
    // If the file was cut to 5000 bytes and then regrown, a lost page 1 gets back 5000 - 4096 =
    // 904 synced bytes and zeros after them. The test comes first because the subtraction is
    // unsigned.
    const std::uint64_t as_synced =
        kept_below > from ? std::min<std::uint64_t>(synced.size(), kept_below - from) : 0;
    std::copy_n(synced.begin(), std::min<std::uint64_t>(as_synced, bytes.size()), bytes.begin());
    write_all(u.fd, from, bytes.data(), bytes.size());
  }
}

void PowerCut::cut(Lost lost) {
  for (auto& [key, u] : files_) restore(u, lost);
  // From here step() refuses, so later changes cannot disturb the restored files.
  limit_ = steps_;
}

}  // namespace platform
