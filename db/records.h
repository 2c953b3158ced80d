// The list operations on records: reading, writing, appending and deleting records by their
// list position (IREC, 1-based in the current index), keeping caches, indexes, filters,
// codifier links and texts in step (the physical records are physical.h).
//
// Positions past NUMRECL in LISTMAP (the free tail) hold, ascending, the physical numbers
// not in use, so a new record takes the lowest free number and deleted places are reused
// before the file grows. The .DAT never shrinks.
//
// Every check comes before any change: a refused call leaves buffer, maps and file as they
// were.
#pragma once

#include "db/dbfile.h"
// Records are read and written with their variables and physical records.
#include "db/physical.h"
#include "db/variables.h"

namespace db {

bool GET_RECORD(DBFILE& f, int irec);  // irec 0 clears the buffer
bool GETC_RECORD(DBFILE& f);           // at NOWrecL
bool GET_CASH(DBFILE& f, int irec);    // the cached variables only, no disk
bool READ_AT(DBFILE& f, int irec);     // GET_RECORD or GET_CASH, as READMODE says
bool PUT_RECORD(DBFILE& f, int irec);  // irec 0 appends
bool PUTC_RECORD(DBFILE& f);
bool APPEND_RECORD(DBFILE& f);
// Applies the delete rules of the files that use f as their codifier first.
bool DELETE_RECORD(DBFILE& f, int irec);
bool DELETEC_RECORD(DBFILE& f);

// While it lasts, a write of APPEND_RECORD or PUT_RECORD that the system refuses (a full
// disk, a file-size limit, a read-only file system) is not fatal: the call returns false with
// the DOS code in f.write_refused, the list and caches read afresh from the .DAT (which holds
// what it held: no record appended, the record rewritten as it was) and the buffer left as
// the caller filled it, so that the caller loses nothing, may say why and try again. Scopes
// do not nest on one file.
class RefusedWriteReturned {
 public:
  explicit RefusedWriteReturned(DBFILE& f) : f_(f) { f.refusal_returned = true; }
  ~RefusedWriteReturned() { f_.refusal_returned = false; }
  RefusedWriteReturned(const RefusedWriteReturned&) = delete;
  RefusedWriteReturned& operator=(const RefusedWriteReturned&) = delete;

 private:
  DBFILE& f_;
};

}  // namespace db
