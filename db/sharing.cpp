#include "db/sharing.h"

#include "db/errors.h"
#include "db/lock_wait.h"
#include "db/physical.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace db::internal {

namespace {

std::uint64_t offset_of(const DBFILE& f, std::uint32_t h) {
  return static_cast<std::uint64_t>(h - 1) * f.RECLEN;
}

// Takes a lock of the .DAT, waiting for whoever holds it. The DOS code: kOk when held;
// kLockViolation after kLockWaitMs.
int take(platform::File& file, std::uint32_t offset, std::uint32_t length, bool shared) {
  LockWait wait(kLockWaitMs);
  for (int attempt = 0;; ++attempt) {
    const int e = shared ? file.lock_shared(offset, length) : file.lock(offset, length);
    if (e != platform::dos::kLockViolation || wait.passed()) return e;
    wait.pause(attempt);
  }
}

// A lock of a range of the .DAT for the scope, or none when it could not be had.
class RangeLock {
 public:
  RangeLock(platform::File& file, std::uint64_t offset, std::uint64_t length, bool shared)
      : file_(file),
        offset_(static_cast<std::uint32_t>(offset)),
        length_(static_cast<std::uint32_t>(length)) {
    held_ = take(file_, offset_, length_, shared) == platform::dos::kOk;
  }
  ~RangeLock() {
    if (held_) file_.unlock(offset_, length_);
  }
  RangeLock(const RangeLock&) = delete;
  RangeLock& operator=(const RangeLock&) = delete;

 private:
  platform::File& file_;
  std::uint32_t offset_, length_;
  bool held_ = false;
};

std::atomic_ref<std::uint32_t> sequence_of(DBFILE& f) {
  return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(f.sequence.data()));
}

std::string sequence_name(const DBFILE& f) { return f.DATNAME + ".SEQ"; }

// Under the write lock, the counter odd: the writer that made it so is gone (killed, or
// past the wait). Its write is finished from the journal and the counter made even.
void put_right(DBFILE& f, std::uint32_t odd) {
  auto seq = sequence_of(f);
  if (seq.load(std::memory_order_acquire) != odd) return;
  f.journal.recover(f.DATFILE.handle());
  seq.store(odd + 1, std::memory_order_release);
}

bool read_with_locks(DBFILE& f, std::uint64_t at, std::size_t n, std::uint8_t* out) {
  std::size_t done = 0;
  const RangeLock lock(f.DATFILE.handle(), at, n, true);
  if (f.journal.holds_entry_over(at, n)) f.journal.recover(f.DATFILE.handle());
  return f.DATFILE.read_records_at(at, out, n, done) == platform::dos::kOk && done == n;
}

// The counter found odd: a writer is at work, or one was killed at work. A writer holds the
// write lock while the counter is odd, so once the lock is free the counter is put right.
// False after kLockWaitMs.
bool wait_for_writer(DBFILE& f, std::uint32_t odd, int attempt, LockWait& wait) {
  if (wait.passed()) return false;
  if (!LockWait::yielding(attempt)) {
    platform::File& file = f.DATFILE.handle();
    if (f.write_locks > 0) {  // this station holds it: the odd counter is not its own
      put_right(f, odd);
      return true;
    }
    const int e = file.lock(kWriteLockOffset, 1);
    if (e == platform::dos::kOk || e == platform::dos::kInvalidFunction) {
      put_right(f, odd);
      if (e == platform::dos::kOk) file.unlock(kWriteLockOffset, 1);
      return true;
    }
  }
  wait.pause(attempt);
  return true;
}

bool read_with_sequence(DBFILE& f, std::uint64_t at, std::size_t n, std::uint8_t* out) {
  auto seq = sequence_of(f);
  LockWait wait(kLockWaitMs);
  for (int attempt = 0;; ++attempt) {
    const std::uint32_t before = seq.load(std::memory_order_acquire);
    if (before & 1) {
      if (!wait_for_writer(f, before, attempt, wait)) return read_with_locks(f, at, n, out);
      continue;
    }
    std::size_t done = 0;
    if (f.DATFILE.read_records_at(at, out, n, done) != platform::dos::kOk || done != n) return false;
    std::atomic_thread_fence(std::memory_order_acquire);
    if (seq.load(std::memory_order_relaxed) == before) return true;
    // A write came in between: read again.
    if (wait.passed()) return read_with_locks(f, at, n, out);
  }
}

// A record's variables (the mark left out) hashed in four lanes of eight bytes, which the
// processor works on side by side: every read of a record from disk notes it, so it must
// cost little beside the read.
std::uint64_t hash_of(const DBFILE& f, const std::uint8_t* record) {
  const auto mix = [](std::uint64_t x, std::uint64_t w) {
    x = (x ^ w) * 0xFF51AFD7ED558CCDull;
    return x ^ (x >> 29);
  };
  const auto word = [](const std::uint8_t* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  };
  std::uint64_t lane[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                           0x27D4EB2F165667C5ull};
  int i = 1;
  for (; i + 32 <= f.RECLEN; i += 32)
    for (int k = 0; k < 4; ++k) lane[k] = mix(lane[k], word(record + i + 8 * k));
  std::uint8_t rest[32] = {};
  std::memcpy(rest, record + i, static_cast<std::size_t>(f.RECLEN - i));
  for (int k = 0; k < 4; ++k) lane[k] = mix(lane[k], word(rest + 8 * k));
  const std::uint64_t x = mix(mix(mix(mix(lane[0], lane[1]), lane[2]), lane[3]), f.RECLEN);
  return x == 0 ? 1 : x;  // 0 stands for "not known"
}

}  // namespace

WriteLock::WriteLock(DBFILE& f)
    : release_([&f]() -> std::function<void()> {
        if (f.MODE == TMM || !f.DATOPEN) return nullptr;
        if (f.write_locks++ > 0) return [&f] { --f.write_locks; };
        platform::File& file = f.DATFILE.handle();
        const bool held = take(file, kWriteLockOffset, 1, false) == platform::dos::kOk;
        f.known_end = 0;
        f.write_lock_held = held;
        return [&f, &file, held] {
          if (--f.write_locks > 0) return;
          f.known_end = 0;  // others may append once the lock is free
          f.write_lock_held = false;
          // The record written goes free with the write lock: the span between them holds
          // no other lock of this handle (a read's lasts for the read alone).
          const std::uint64_t from = std::exchange(f.record_lock_at, std::nullopt).value_or(kWriteLockOffset);
          if (held)
            file.unlock(static_cast<std::uint32_t>(from),
                        static_cast<std::uint32_t>(kWriteLockOffset + 1 - from));
        };
      }()) {}

void open_sequence(DBFILE& f) {
  if (!f.DATOPEN || f.DATFILE.handle().on_network_drive()) return;
  if (const int code = f.sequence.map(sequence_name(f), sizeof(std::uint32_t))) {
    report_refused_companion(code, sequence_name(f));
    return;
  }
  const std::uint32_t v = sequence_of(f).load(std::memory_order_acquire);
  if (v & 1) {
    const WriteLock lock(f);
    put_right(f, v);
  }
}

void close_sequence(DBFILE& f, bool erase) {
  const bool was_mapped = f.sequence.mapped();
  f.sequence.unmap();
  if (erase && was_mapped) platform::erase_file(sequence_name(f));
}

bool read_untorn(DBFILE& f, std::uint64_t at, std::size_t n, std::uint8_t* out) {
  return f.sequence.mapped() ? read_with_sequence(f, at, n, out) : read_with_locks(f, at, n, out);
}

namespace {

// A refused append (a full disk) may have put a part of the record past the old end before the
// system stopped it: that part is no record, and left there it would read as a record cut short
// (damage to report) at the next opening. Under the write lock no other station appended since.
void drop_refused_tail(platform::File& dat, std::uint64_t old_end) {
  std::uint64_t now = 0;
  if (dat.size(now) == platform::dos::kOk && now > old_end && dat.seek(old_end) == platform::dos::kOk)
    dat.truncate();
}

}  // namespace

int write_untorn(DBFILE& f, std::uint32_t h, std::uint64_t at, const std::uint8_t* bytes, std::size_t n,
                 bool durable) {
  const WriteLock writing(f);  // the caller's, mostly
  platform::File& dat = f.DATFILE.handle();
  // The record's lock lasts as long as the write lock when that is held (and the file holds
  // no lock of the program's own that the one release could take along); else the write's.
  std::optional<RangeLock> own;
  if (f.write_lock_held && !f.DATFILE.lock_record().held()) {
    if (take(dat, static_cast<std::uint32_t>(offset_of(f, h)), f.RECLEN, false) == platform::dos::kOk)
      f.record_lock_at = std::min(f.record_lock_at.value_or(offset_of(f, h)), offset_of(f, h));
  } else {
    own.emplace(dat, offset_of(f, h), f.RECLEN, false);
  }
  // Within what the .DAT is known to hold no write appends; past it the system says.
  std::uint64_t old_end = 0;
  const bool appending = at + n > f.known_end && dat.size(old_end) == platform::dos::kOk && at + n > old_end;
  int e = platform::dos::kOk;
  if (!f.sequence.mapped()) {
    e = f.journal.write(dat, at, bytes, n, durable);
  } else {
    auto seq = sequence_of(f);
    // Odd already only after a writer that is gone; the journal finishes its write first.
    const std::uint32_t odd = seq.load(std::memory_order_relaxed) | 1;
    seq.store(odd, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    e = f.journal.write(dat, at, bytes, n, durable);
    seq.store(odd + 1, std::memory_order_release);
  }
  if (e != platform::dos::kOk && appending) drop_refused_tail(dat, old_end);
  if (f.write_locks > 0) f.known_end = e == platform::dos::kOk ? std::max(f.known_end, at + n) : 0;
  return e;
}

std::uint32_t records_on_disk(DBFILE& f) {
  std::uint64_t size = 0;
  if (f.DATFILE.file_size(size) != platform::dos::kOk) return f.NRL;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(size / f.RECLEN, 0xFFFFFFFFu));
}

bool free_on_disk(DBFILE& f, std::uint32_t h, std::uint32_t on_disk) {
  // A damaged record is not free: what is left of it stays.
  return h > on_disk || mark_on_disk(f, h) == MarkOnDisk::deleted;
}

void note_seen(DBFILE& f, std::uint32_t h, const std::uint8_t* record) {
  if (f.seen.size() <= h) f.seen.resize(h + 1, 0);
  f.seen[h] = hash_of(f, record);
}

void forget_seen(DBFILE& f, std::uint32_t h) {
  if (h < f.seen.size()) f.seen[h] = 0;
}

bool differs_from_seen(const DBFILE& f, std::uint32_t h, const std::uint8_t* record) {
  return h < f.seen.size() && f.seen[h] != 0 && f.seen[h] != hash_of(f, record);
}

}  // namespace db::internal
