#include "db/record_journal.h"

#include <algorithm>
#include <optional>

#include "db/journal_format.h"
#include "db/lock_wait.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "support/fatal.h"

namespace db {
namespace {

// The largest journal that can hold an entry: its header, a name, the bytes before and after.
constexpr std::uint64_t kMaxJournalBytes = 19 + 255 + 2 * journal::kMaxEntryBytes + 4;
// Another writer holds the journal only for the time of one record write (a few syncs with
// the commit switch on); a lock held far longer belongs to a hung station, and the write goes
// on without the journal.
constexpr std::int64_t kLockWaitMs = 1000;

int write_at(platform::File& f, std::uint64_t offset, const std::uint8_t* bytes, std::size_t n) {
  std::size_t done = 0;
  if (int e = f.write_at(offset, bytes, n, done)) return e;
  return done == n ? platform::dos::kOk : platform::dos::kWriteFault;
}

// Up to n bytes of f from `offset` on (fewer where the file ends).
int read_upto(const platform::File& f, std::uint64_t offset, std::size_t n, std::vector<std::uint8_t>& out) {
  std::uint64_t size = 0;
  out.clear();
  if (int e = f.size(size)) return e;
  if (offset >= size) return platform::dos::kOk;
  out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(n, size - offset)));
  std::size_t done = 0;
  const int e = f.read_at(offset, out.data(), out.size(), done);
  out.resize(done);
  return e;
}

int empty(platform::File& f) {
  if (int e = f.seek(0)) return e;
  return f.truncate();
}

bool spans_pages(std::uint64_t offset, std::size_t n) {
  const std::size_t page = platform::page_size();
  return n > 0 && offset / page != (offset + n - 1) / page;
}

std::string replaced_extension(std::string_view dat_name, std::string_view extension) {
  std::string name(dat_name);
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
  return name + std::string(extension);
}

}  // namespace

std::string RecordJournal::name_for(std::string_view dat_name) {
  return replaced_extension(dat_name, ".JRN");
}
std::string RecordJournal::aside_name_for(std::string_view dat_name) {
  return replaced_extension(dat_name, ".JRX");
}

int RecordJournal::open(std::string_view dat_name, std::uint16_t record_length) {
  dat_name_ = std::string(dat_name);
  record_length_ = record_length;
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

int RecordJournal::set_aside(const std::vector<std::uint8_t>& entry, bool far) {
  const std::string aside = aside_name_for(dat_name_);
  platform::File file;
  int e = file.open(aside, platform::Access::read_write);
  if (e == platform::dos::kFileNotFound) e = file.create(aside);
  std::uint64_t end = 0;
  if (e == platform::dos::kOk) e = file.size(end);
  if (e == platform::dos::kOk) e = write_at(file, end, entry.data(), entry.size());
  if (e == platform::dos::kOk) e = file.commit_data();
  file.close();
  const std::string journal_name = name_for(dat_name_);
  const std::string_view jrn = journal::base_name(journal_name);
  const std::string_view dat = journal::base_name(dat_name_);
  support::warning(std::string("Запись журнала "_cp) + std::string(jrn) + " " +
                   std::string(far ? "указывает за конец файла"_cp : "сделана не для этого файла"_cp) +
                   std::string(" и не внесена в "_cp) + std::string(dat) +
                   (e == platform::dos::kOk
                        ? std::string("; она отложена в "_cp) + std::string(journal::base_name(aside))
                        : std::string("; отложить ее не удалось"_cp)));
  // Kept or not, it is no write of this file: it goes, and the file stays as it is.
  if (int dropped = empty(file_)) return dropped;
  return file_.commit_data();
}

int RecordJournal::replay_locked(platform::File& dat) {
  std::uint64_t size = 0;
  if (int e = file_.size(size)) return e;
  if (size == 0) return platform::dos::kOk;
  std::vector<std::uint8_t> bytes;
  if (size <= kMaxJournalBytes) {
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    if (int e = file_.read_at(0, bytes.data(), bytes.size(), done)) return e;
    bytes.resize(done);
  }
  // An entry cut short never reached the .DAT: the record there is as it was, and the entry
  // can go.
  const std::optional<journal::Entry> entry = journal::parse(bytes);
  if (!entry) return empty(file_);
  std::uint64_t dat_size = 0;
  std::vector<std::uint8_t> at_place;
  if (int e = dat.size(dat_size)) return e;
  if (int e = read_upto(dat, entry->offset, entry->bytes.size(), at_place)) return e;
  const journal::Verdict verdict = journal::judge(
      *entry, {dat_size, record_length_, journal::base_name(dat_name_), at_place, platform::page_size()});
  if (verdict != journal::Verdict::replay) return set_aside(bytes, verdict == journal::Verdict::far);
  // A whole one is written again and goes only once the .DAT holds it on the disk (the entry
  // may be all that is left of a record a power cut tore), its going made sure in turn (an
  // entry that came back would later undo a newer write of its place). A rare cost: only a
  // writer that was stopped leaves an entry.
  if (int e = write_at(dat, entry->offset, entry->bytes.data(), entry->bytes.size())) return e;
  if (int e = dat.commit_data()) return e;
  if (int e = empty(file_)) return e;
  return file_.commit_data();
}

int RecordJournal::recover(platform::File& dat) {
  if (!is_open()) return platform::dos::kOk;
  // An empty journal holds nothing to finish, and needs no lock to be seen so: an entry is
  // only ever there while its writer holds the lock (it finishes it itself) or after a kill
  // (when it is there to be seen).
  if (std::uint64_t size = 1; file_.size(size) == platform::dos::kOk && size == 0) return platform::dos::kOk;
  if (int e = lock()) return e == platform::dos::kInvalidFunction ? platform::dos::kOk : e;
  const int e = replay_locked(dat);
  unlock();
  return e;
}

bool RecordJournal::holds_entry_over(std::uint64_t offset, std::size_t n) const {
  std::uint64_t size = 0;
  constexpr std::size_t kHeader = 12;  // the magic, the offset and n, in either layout
  if (!is_open() || file_.size(size) != platform::dos::kOk || size < kHeader) return false;
  std::uint8_t header[kHeader];
  std::size_t done = 0;
  // An entry cut short of its header never reached the .DAT.
  if (file_.read_at(0, header, kHeader, done) != platform::dos::kOk || done != kHeader || header[0] != 'Z' ||
      header[1] != 'J' || header[2] != 'R')
    return false;
  const auto u32 = [&](int at) {
    return static_cast<std::uint64_t>(header[at]) | static_cast<std::uint64_t>(header[at + 1]) << 8 |
           static_cast<std::uint64_t>(header[at + 2]) << 16 |
           static_cast<std::uint64_t>(header[at + 3]) << 24;
  };
  const std::uint64_t at = u32(4), count = u32(8);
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
  if (e == platform::dos::kOk && spans && offset <= 0xFFFFFFFFu && n <= journal::kMaxEntryBytes) {
    journal::Entry entry;
    entry.offset = offset;
    entry.record_length = record_length_;
    entry.dat_name = std::string(journal::base_name(dat_name_));
    entry.bytes.assign(bytes, bytes + n);
    e = read_upto(dat, offset, n, entry.before);
    const std::vector<std::uint8_t> encoded = journal::encode(entry);
    // Durable, each step is on the disk before the next begins: the entry before the .DAT is
    // touched, the .DAT before the entry goes, and the entry's going before another write of
    // the place (by any station) could be undone by it coming back.
    const auto sync = [durable](platform::File& f) { return durable ? f.commit_data() : platform::dos::kOk; };
    if (e == platform::dos::kOk) e = write_at(file_, 0, encoded.data(), encoded.size());
    if (e == platform::dos::kOk) e = sync(file_);
    if (e != platform::dos::kOk) {
      empty(file_);  // the .DAT is untouched: a part of the entry is nothing to finish
    } else if ((e = write_at(dat, offset, bytes, n)) != platform::dos::kOk) {
      // Refused (a full disk): the place as it was, or the entry stays for the next taker to
      // finish the write, since a record half written is worse than one written late.
      if (write_at(dat, offset, entry.before.data(), entry.before.size()) == platform::dos::kOk &&
          sync(dat) == platform::dos::kOk && empty(file_) == platform::dos::kOk)
        sync(file_);
    } else {
      e = sync(dat);
      if (e == platform::dos::kOk) e = empty(file_);
      if (e == platform::dos::kOk) e = sync(file_);
    }
  } else if (e == platform::dos::kOk) {
    e = write_at(dat, offset, bytes, n);  // within one page: the kernel copies it whole
  }
  unlock();
  return e;
}

}  // namespace db
