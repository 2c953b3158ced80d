#include "db/physical.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "db/cache.h"
#include "db/errors.h"
#include "db/sharing.h"
#include "db/text.h"
#include "support/locking.h"

namespace db {

using namespace internal;

namespace {

bool check_h(const DBFILE& f, std::uint32_t h) {
  if (h < 1 || h > f.NRL + 1) return fail("ill irec in HSEEK :" + std::to_string(h) + " IN " + f.DEFNAME);
  return true;
}

std::uint64_t offset_of(const DBFILE& f, std::uint32_t h) {
  return static_cast<std::uint64_t>(h - 1) * f.RECLEN;
}

// n bytes of the buffer at the place of record h, through the journal (which, with the commit
// switch on, keeps them whole through a power cut too). The DOS code.
int journal_write(DBFILE& f, std::uint32_t h, std::size_t n) {
  return write_untorn(f, h, offset_of(f, h), f.record(), n, f.COMMIT);
}

}  // namespace

namespace internal {

bool check_get(const DBFILE& f) {
  if (f.MODE == DEF || f.MODE == MEM)
    return fail("GET/PUT/INDEX/FILTER ARE DISABLED IN MODE " + std::string(kModeNames[f.MODE]) + " IN FILE " +
                f.DATNAME);
  return true;
}

bool check_put(const DBFILE& f) {
  if (f.MODE == RDO || f.MODE == DEF || f.MODE == MEM)
    return fail("PUT/DELETE ARE DISABLED IN MODE " + std::string(kModeNames[f.MODE]) + " IN FILE " +
                f.DEFNAME);
  return true;
}

bool read_dat(DBFILE& f, std::uint32_t h, std::uint8_t* out) {
  if (!check_h(f, h)) return false;
  if (!read_untorn(f, offset_of(f, h), f.RECLEN, out)) return fail("READ ERROR IN " + f.DATNAME);
  return true;
}

bool read_dat_records(DBFILE& f, std::uint32_t h, std::uint32_t count, std::uint8_t* out) {
  return read_untorn(f, offset_of(f, h), static_cast<std::size_t>(count) * f.RECLEN, out);
}

bool write_live(DBFILE& f, std::uint32_t h) {
  f.record()[0] = kLiveMark;
  if (!write_physical(f, h)) return false;
  if (f.COMMIT) support::FLUSH(f.DATFILE);
  return true;
}

bool write_deleted_mark(DBFILE& f, std::uint32_t h) {
  f.record()[0] = kDeletedMark;
  if (!check_h(f, h)) return false;
  // The journal first finishes a write a killed process left there.
  if (journal_write(f, h, 1) != platform::dos::kOk) return fail("WRITE ERROR DURING DELETE IN " + f.DATNAME);
  forget_seen(f, h);
  if (f.COMMIT) support::FLUSH(f.DATFILE);
  return true;
}

bool disk_state(DBFILE& f, std::uint32_t h, Elsewhere& state) {
  state = Elsewhere::none;
  if (f.MODE == TMM || !f.DATOPEN) return true;
  if (!check_h(f, h)) return false;
  // The read comes first: read whole, the record is within the file, and the write that
  // follows under this lock needs to ask for no size.
  std::vector<std::uint8_t> disk(f.RECLEN);
  if (!read_untorn(f, offset_of(f, h), f.RECLEN, disk.data())) {
    if (h > records_on_disk(f)) {
      state = Elsewhere::deleted;  // the file was made anew elsewhere
      return true;
    }
    return fail("READ ERROR IN " + f.DATNAME);
  }
  if (f.write_locks > 0) f.known_end = std::max(f.known_end, offset_of(f, h) + f.RECLEN);
  if (disk[0] != 0)
    state = Elsewhere::deleted;
  else if (differs_from_seen(f, h, disk.data()))
    state = Elsewhere::changed;
  return true;
}

}  // namespace internal

MarkOnDisk mark_on_disk(DBFILE& f, std::uint32_t h) {
  if (f.MODE == TMM || !f.DATOPEN || h == 0) return MarkOnDisk::none;
  std::uint8_t mark = 0;
  std::size_t done = 0;
  if (f.DATFILE.read_records_at(offset_of(f, h), &mark, 1, done) != platform::dos::kOk || done != 1)
    return MarkOnDisk::none;
  if (mark == kLiveMark) return MarkOnDisk::live;
  return mark == kDeletedMark ? MarkOnDisk::deleted : MarkOnDisk::damaged;
}

bool HSEEK(DBFILE& f, std::uint32_t h) {
  if (!check_h(f, h)) return false;
  if (f.DATFILE.seek(offset_of(f, h)) != platform::dos::kOk) return fail("READ ERROR IN " + f.DATNAME);
  return true;
}

bool read_physical(DBFILE& f, std::uint32_t h) {
  if (h < 1 || h > f.NRL) {
    std::memset(f.record(), 0, f.RECLEN);
  } else if (f.MODE == TMM || f.ALLCASH) {
    if (!GETALLCASH(f, h)) return false;
  } else {
    // Into a copy first: a short read leaves the buffer as it was.
    std::vector<std::uint8_t> copy(f.RECLEN);
    if (!read_dat(f, h, copy.data())) return false;
    std::memcpy(f.record(), copy.data(), f.RECLEN);
    if (copy[0] == 0) note_seen(f, h, copy.data());
  }
  f.HREC = h;
  return true;
}

bool write_physical(DBFILE& f, std::uint32_t h) {
  if (!check_h(f, h)) return false;
  // Through the journal, so that a kill in the middle leaves the record as it was or as
  // written, even where it spans a page of the file.
  if (const int e = journal_write(f, h, f.RECLEN); e != platform::dos::kOk) {
    if (!f.refusal_returned) return fail("WRITE ERROR IN " + f.DATNAME);
    f.write_refused = e;  // the caller's to report: the place holds what it held
    return false;
  }
  note_seen(f, h, f.record());
  if (h > f.NRL) f.NRL = h;
  return true;
}

void set_commit_switch(DBFILE& f, bool on) { f.COMMIT = on; }

void CLEAR_RECORD(DBFILE& f) {
  if (!f.BUFFER.empty()) std::memset(f.record(), 0, f.RECLEN);
  if (f.TEXTON && f.TXD) CLEAR_TEXT(f);
}

}  // namespace db
