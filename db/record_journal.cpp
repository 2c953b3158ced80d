#include "db/record_journal.h"

#include "db/lock_wait.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/platform.h"

namespace db {
namespace {

constexpr char kMagic[4] = {'Z', 'J', 'R', '1'};
constexpr std::size_t kHeader = 12;
constexpr std::size_t kHashBytes = 4;
// Another writer holds the journal only for the time of one record write (a few syncs with
// the commit switch on); a lock held far longer belongs to a hung station, and the write goes
// on without the journal.
constexpr std::int64_t kLockWaitMs = 1000;

std::uint32_t fnv1a(const std::uint8_t* p, std::size_t n) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

void put_u32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t get_u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

int write_at(platform::File& f, std::uint64_t offset, const std::uint8_t* bytes, std::size_t n) {
  std::size_t done = 0;
  if (int e = f.write_at(offset, bytes, n, done)) return e;
  return done == n ? platform::dos::kOk : platform::dos::kWriteFault;
}

int empty(platform::File& f) {
  if (int e = f.seek(0)) return e;
  return f.truncate();
}

bool spans_pages(std::uint64_t offset, std::size_t n) {
  const std::size_t page = platform::page_size();
  return n > 0 && offset / page != (offset + n - 1) / page;
}

}  // namespace

std::string RecordJournal::name_for(std::string_view dat_name) {
  std::string name(dat_name);
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
  return name + ".JRN";
}

int RecordJournal::open(std::string_view dat_name) {
  const std::string name = name_for(dat_name);
  int e = file_.open(name, platform::Access::read_write);
  if (e == platform::dos::kFileNotFound) {
    // Two stations may create it at once: whoever comes second opens the first one's file.
    platform::File created;
    e = created.create(name);
    if (e == platform::dos::kOk) created.close();
    e = file_.open(name, platform::Access::read_write);
  }
  return e;
}

int RecordJournal::lock() {
  internal::LockWait wait(kLockWaitMs);
  for (int attempt = 0;; ++attempt) {
    const int e = file_.lock(0, 1);
    if (e != platform::dos::kLockViolation || wait.passed()) return e;
    wait.pause(attempt);
  }
}

void RecordJournal::unlock() { file_.unlock(0, 1); }

int RecordJournal::replay_locked(platform::File& dat) {
  std::uint64_t size = 0;
  if (int e = file_.size(size)) return e;
  if (size == 0) return platform::dos::kOk;
  std::vector<std::uint8_t> entry;
  if (size >= kHeader + kHashBytes && size <= kHeader + kHashBytes + 0xFFFFFu) {
    entry.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    if (int e = file_.read_at(0, entry.data(), entry.size(), done)) return e;
    entry.resize(done);
  }
  const bool whole =
      entry.size() >= kHeader + kHashBytes && std::memcmp(entry.data(), kMagic, 4) == 0 &&
      get_u32(entry.data() + 8) == entry.size() - kHeader - kHashBytes &&
      get_u32(entry.data() + entry.size() - kHashBytes) == fnv1a(entry.data(), entry.size() - kHashBytes);
  // An entry cut short never reached the .DAT: the record there is as it was, and the entry
  // can go. A whole one is written again and goes only once the .DAT holds it on the disk
  // (the entry may be all that is left of a record a power cut tore), its going made sure
  // in turn (an entry that came back would later undo a newer write of its place). A rare
  // cost: only a writer that was stopped leaves an entry.
  if (!whole) return empty(file_);
  if (int e = write_at(dat, get_u32(entry.data() + 4), entry.data() + kHeader,
                       entry.size() - kHeader - kHashBytes))
    return e;
  if (int e = dat.commit_data()) return e;
  if (int e = empty(file_)) return e;
  return file_.commit_data();
}

int RecordJournal::recover(platform::File& dat) {
  if (!is_open()) return platform::dos::kOk;
  if (int e = lock()) return e == platform::dos::kInvalidFunction ? platform::dos::kOk : e;
  const int e = replay_locked(dat);
  unlock();
  return e;
}

bool RecordJournal::holds_entry_over(std::uint64_t offset, std::size_t n) const {
  std::uint64_t size = 0;
  if (!is_open() || file_.size(size) != platform::dos::kOk || size < kHeader) return false;
  std::uint8_t header[kHeader];
  std::size_t done = 0;
  // An entry cut short of its header never reached the .DAT.
  if (file_.read_at(0, header, kHeader, done) != platform::dos::kOk || done != kHeader ||
      std::memcmp(header, kMagic, 4) != 0)
    return false;
  const std::uint64_t at = get_u32(header + 4), count = get_u32(header + 8);
  return at < offset + n && offset < at + count;
}

int RecordJournal::discard() {
  if (!is_open()) return platform::dos::kOk;
  if (int e = lock()) return e == platform::dos::kInvalidFunction ? empty(file_) : e;
  const int e = empty(file_);
  unlock();
  return e;
}

int RecordJournal::write(platform::File& dat, std::uint64_t offset, const std::uint8_t* bytes, std::size_t n,
                         bool durable) {
  if (!is_open()) return write_at(dat, offset, bytes, n);
  // A write within one page with nothing left in the journal needs no lock: the kernel copies
  // it whole, the disk writes the page whole, and a leftover entry (which must be finished
  // first) would show as a non-empty journal.
  const bool spans = spans_pages(offset, n);
  std::uint64_t journal_size = 0;
  if (!spans && file_.size(journal_size) == platform::dos::kOk && journal_size == 0)
    return write_at(dat, offset, bytes, n);
  const int locked = lock();
  if (locked != platform::dos::kOk) {
    // No locks on this file system (DOS error 1), or a station that holds the journal far too
    // long: the write goes on as it would without a journal.
    return write_at(dat, offset, bytes, n);
  }
  int e = replay_locked(dat);
  if (e == platform::dos::kOk && spans && offset <= 0xFFFFFFFFu) {
    std::vector<std::uint8_t> entry(kHeader + n + kHashBytes);
    std::memcpy(entry.data(), kMagic, 4);
    put_u32(entry.data() + 4, static_cast<std::uint32_t>(offset));
    put_u32(entry.data() + 8, static_cast<std::uint32_t>(n));
    std::memcpy(entry.data() + kHeader, bytes, n);
    put_u32(entry.data() + kHeader + n, fnv1a(entry.data(), kHeader + n));
    // Durable, each step is on the disk before the next begins: the entry before the .DAT is
    // touched, the .DAT before the entry goes, and the entry's going before another write of
    // the place (by any station) could be undone by it coming back.
    const auto sync = [durable](platform::File& f) { return durable ? f.commit_data() : platform::dos::kOk; };
    e = write_at(file_, 0, entry.data(), entry.size());
    if (e == platform::dos::kOk) e = sync(file_);
    if (e == platform::dos::kOk) e = write_at(dat, offset, bytes, n);
    if (e == platform::dos::kOk) e = sync(dat);
    if (e == platform::dos::kOk) e = empty(file_);
    if (e == platform::dos::kOk) e = sync(file_);
  } else if (e == platform::dos::kOk) {
    e = write_at(dat, offset, bytes, n);  // within one page: the kernel copies it whole
  }
  unlock();
  return e;
}

}  // namespace db
