// Physical records of the .DAT and the record buffer they pass through. The .DAT holds
// fixed-length records of RECLEN bytes without a header, physical record h (1-based) at
// byte (h - 1) * RECLEN. Byte 0 of a record is the deletion mark (0 live, 1 deleted), then
// the variables at their PARLIT offsets in their raw form (variables.h). A record whose mark
// is any other value is damaged: it is neither in the list nor ever taken for a new record,
// so that what is left of it stays for whoever repairs the file.
//
// Every write goes through the file's journal (record_journal.h), so a process killed in
// the middle of one leaves the record as it was or as written.
//
// Records are read and written whole while other stations read and write the same file
// (sharing.h).
#pragma once

#include <cstdint>

#include "db/dbfile.h"

namespace db {

inline constexpr std::uint8_t kLiveMark = 0;
inline constexpr std::uint8_t kDeletedMark = 1;

enum class MarkOnDisk { live, deleted, damaged, none };
// Record h's mark as the .DAT holds it now (one byte, never seen half written): none past
// the file's end, in mode TMM, without an open .DAT or when it cannot be read.
MarkOnDisk mark_on_disk(DBFILE& f, std::uint32_t h);

// Positions the .DAT at physical record h (1..NRL+1); else "ill irec in HSEEK :" + h +
// " IN " + DEFNAME.
bool HSEEK(DBFILE& f, std::uint32_t h);
// Physical record h into the buffer (zeros for h outside 1..NRL; from the caches in mode TMM
// or with ALLCASH); HREC := h. A short read leaves the buffer as it was.
bool read_physical(DBFILE& f, std::uint32_t h);
// The buffer as physical record h (1..NRL+1; NRL + 1 extends the file). A write the system
// refuses is fatal ("WRITE ERROR IN " + DATNAME), or, while the file returns refusals
// (RefusedWriteReturned, records.h), false with its DOS code in write_refused.
bool write_physical(DBFILE& f, std::uint32_t h);

// Zeroes the whole buffer, mark included; with TEXTON the text holder too.
void CLEAR_RECORD(DBFILE& f);

// The commit switch (COMMIT, off at open): every write of the .DAT and the .TXD is followed
// by FLUSH, and a record write is whole on the disk through a power cut (record_journal.h).
void set_commit_switch(DBFILE& f, bool on);

// The commit switch on for the scope's life; as it was again at its end.
class CommitSwitchOn {
 public:
  explicit CommitSwitchOn(DBFILE& f) : f_(f), was_(f.COMMIT) { set_commit_switch(f, true); }
  ~CommitSwitchOn() { set_commit_switch(f_, was_); }
  CommitSwitchOn(const CommitSwitchOn&) = delete;
  CommitSwitchOn& operator=(const CommitSwitchOn&) = delete;

 private:
  DBFILE& f_;
  bool was_;
};

namespace internal {

// The checks of the modes, with their messages: reads, indexes and filters are refused in
// DEF and MEM, writes and deletes also in RDO.
bool check_get(const DBFILE& f);
bool check_put(const DBFILE& f);

// Physical record h from the .DAT into `out` (RECLEN bytes) in one positioned read, whole
// (sharing.h).
bool read_dat(DBFILE& f, std::uint32_t h, std::uint8_t* out);
// `count` records from h on (count * RECLEN bytes) in one read, each whole; false (not
// reported) when fewer came.
bool read_dat_records(DBFILE& f, std::uint32_t h, std::uint32_t count, std::uint8_t* out);
// The buffer as live record h (mark byte 0), committed when COMMIT is on.
bool write_live(DBFILE& f, std::uint32_t h);
// The deletion mark of record h set on disk, that byte alone (the rest stays as it was);
// committed when COMMIT is on.
bool write_deleted_mark(DBFILE& f, std::uint32_t h);

// Under the write lock: what another station did to record h since this one last read or
// wrote it (Elsewhere::none also in mode TMM). A failed read is reported and gives false.
bool disk_state(DBFILE& f, std::uint32_t h, Elsewhere& state);

}  // namespace internal

}  // namespace db
