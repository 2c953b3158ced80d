// Keeps a record write of a .DAT whole when the process is killed in the middle of it.
//
// Linux copies a write into the page cache page by page and may stop between two pages for a
// fatal signal, so a record that spans a page boundary could be left half old, half new. Such
// a write is first put whole into the journal "<stem>.JRN" beside the .DAT; whoever takes the
// journal next (a writer before its own write, or the opening of the file) finds the complete
// entry there and writes it again. The journal is locked whole while in use, so workstations
// that share the file never mix their entries, and a killed writer's lock goes with it.
//
// A power cut is worse: the disk writes each page whole, but the pages of a write in any
// order and at any time before the file is synced. With the commit switch on, each step is
// therefore on the disk before the next: the entry before the .DAT is written, the .DAT before
// the entry is dropped, the drop before the write returns. Off, a write costs no sync.
//
// The journal is a file of the shared directory like any other, so what it holds is checked
// before it is written anywhere (journal_format.h): an entry is written again only when it
// names this .DAT, lies within it and matches what the .DAT holds there. Any other whole
// entry (a journal copied from another file, one pointing past the end) is appended to the
// set-aside file "<stem>.JRX", reported by a warning, and the .DAT is left as it is. The
// journal is empty when no write is under way; its entry's layout is in journal_format.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace db {

class RecordJournal {
 public:
  // Opens the journal of `dat_name` (the .DAT's name with its extension replaced by .JRN),
  // creating it when missing; its entries are for records of `record_length` bytes. DOS error
  // code, 0 on success.
  int open(std::string_view dat_name, std::uint16_t record_length);
  void close() { file_.close(); }
  bool is_open() const { return file_.is_open(); }

  // Writes n bytes (within one record's place) at `offset` of `dat` so that a kill leaves
  // either the old or the new bytes: under the journal's lock, an entry left by a killed
  // writer is taken care of first; a write that spans a page boundary goes through the
  // journal. `durable` (the commit switch) makes the same true of a power cut: the entry is on
  // the disk before the .DAT is written and the .DAT before the entry is dropped (a write
  // within one page is the caller's to commit). A write the system refuses (a full disk) is
  // the DOS error code, and its entry does not stay behind to be written later: the place
  // holds what it held (a part written past the old end of the file is no record). DOS error
  // code.
  int write(platform::File& dat, std::uint64_t offset, const std::uint8_t* bytes, std::size_t n,
            bool durable);

  // Writes again the entry a killed writer left, if any (called when the file is opened), and
  // drops it once the .DAT holds it on the disk; an entry that does not belong there is set
  // aside, with a warning, and the .DAT left as it is.
  int recover(platform::File& dat);
  // Whether the journal holds an entry for bytes that overlap n bytes at `offset` of the
  // .DAT: a write under way there, or one a killed writer left (the bytes may then be half
  // old, half new until recover()). Reads only the entry's header, without the lock.
  bool holds_entry_over(std::uint64_t offset, std::size_t n) const;
  // Drops whatever the journal holds (the .DAT was made anew: an old entry belongs to
  // the file it replaced).
  int discard();

  // The journal's name, and its set-aside file's, for a .DAT name.
  static std::string name_for(std::string_view dat_name);
  static std::string aside_name_for(std::string_view dat_name);

 private:
  int lock();
  void unlock();
  int replay_locked(platform::File& dat);
  int set_aside(const std::vector<std::uint8_t>& entry, bool far);
  platform::File file_;
  std::string dat_name_;
  std::uint16_t record_length_ = 0;
};

}  // namespace db
