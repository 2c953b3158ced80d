// Stations that share a .DAT: how a record is read whole while others write, how writes
// exclude one another, and how a station tells that a record it knew was changed elsewhere.
// The physical records (physical.h) go through these; nothing here reports an error.
//
// The write lock: byte kWriteLockOffset of the .DAT, exclusive for the whole of an append, a
// write or a delete (WriteLock). Under it a station learns from the file itself its end, its
// free numbers and whether the record it means is as it knew it, and writes, no other
// station changing the file in between.
//
// Reads that cannot be torn, in one of two ways:
//   - the write sequence: a 32-bit counter in "<stem>.SEQ" beside the .DAT, mapped into the
//     memory of every station of this machine (platform/shared_bytes.h). A writer, holding
//     the write lock, makes it odd before it writes a record and even after; a reader loads
//     it before and after its read and reads again when it was odd or moved. Nothing but two
//     loads from memory is added to a read. A counter left odd by a writer that was killed
//     is put right by the first reader that finds the write lock free: it finishes the
//     write from the journal and makes the counter even.
//   - record locks, where the sequence cannot be shared (the .DAT on a network drive, whose
//     other machines do not see this machine's memory, or a .SEQ that cannot be made): the
//     bytes of record h, (h - 1) * RECLEN .. h * RECLEN - 1, are locked shared while it is
//     read and exclusive while it is written (writers take it always, for those readers),
//     and a write a killed station left in the journal for them is finished first.
// All locks are open file description locks through the .DAT's own handle; on a network
// drive, taking one also makes the client read the file afresh. A station that cannot get a
// lock within kLockWaitMs (another one hung holding it) goes on without it, as the journal
// does; so does one on a file system without locks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "db/dbfile.h"
#include "support/fatal.h"

namespace db::internal {

// Beyond every record a .DAT can hold: 32760 records of at most 10001 bytes end before
// byte 0x13880000.
inline constexpr std::uint32_t kWriteLockOffset = 0x7FFFFFF0;
inline constexpr int kLockWaitMs = 2000;

// The write lock of f's .DAT for the scope (nothing in mode TMM or without an open .DAT).
// Scopes nest: the lock is taken by the outermost one. A fatal error within the scope
// releases it before its box waits for a key.
class WriteLock {
 public:
  explicit WriteLock(DBFILE& f);
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

 private:
  support::ReleaseBeforeFatal release_;
};

// After the .DAT is opened: maps its write sequence unless it is on a network drive, and
// puts right a counter a killed writer left odd. Unmapped (and its file erased with `erase`,
// for a TMP file) when the .DAT is closed.
void open_sequence(DBFILE& f);
void close_sequence(DBFILE& f, bool erase);

// n bytes at `at` of the .DAT into `out`, none of them half written by another station.
// False when fewer came.
bool read_untorn(DBFILE& f, std::uint64_t at, std::size_t n, std::uint8_t* out);
// n bytes at `at` (within record h's bytes) through the journal (durable: the commit
// switch, record_journal.h), seen whole by readers. DOS error code.
int write_untorn(DBFILE& f, std::uint32_t h, std::uint64_t at, const std::uint8_t* bytes, std::size_t n,
                 bool durable);

// Under the write lock: the number of whole records in the .DAT now (other stations may
// have appended since NRL was counted); whether physical number h is free on disk, the
// file holding `on_disk` records (past the end, or marked deleted).
std::uint32_t records_on_disk(DBFILE& f);
bool free_on_disk(DBFILE& f, std::uint32_t h, std::uint32_t on_disk);

// Record h as this station now knows it (RECLEN bytes, kept as a hash), or nothing known;
// whether `record` differs from what it knew (false when nothing is known).
void note_seen(DBFILE& f, std::uint32_t h, const std::uint8_t* record);
void forget_seen(DBFILE& f, std::uint32_t h);
bool differs_from_seen(const DBFILE& f, std::uint32_t h, const std::uint8_t* record);

}  // namespace db::internal
