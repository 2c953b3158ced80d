/*
 * Turns the platform's lock, unlock and commit codes into true, false or a fatal error, and erases
 * files by mask in passes. The functions that remember a lock sit on top of the plain range
 * functions and add the file's lock record: it is written only after a lock was granted and
 * emptied only after the unlock succeeded. LOCK_RANGE and UNLOCK_RANGE themselves neither read nor
 * change that record.
 */
#include "support/locking.h"

#include <string>
#include <vector>

#include "support/fatal.h"
#include "support/file_helpers.h"
#include "support/numbers.h"

namespace support {
bool lock_answer(int code, bool unlock) {
  switch (code) {
    case platform::dos::kOk:
    case platform::dos::kInvalidFunction:  // no lock support: every lock succeeds
      return true;
    case platform::dos::kSharingViolation:
    case platform::dos::kLockViolation: return false;
    default:
      // HEX_WORD does not pad, so a code of 5 reads "Lock error 5h".
      fatal_error(std::string(unlock ? "UnLock error " : "Lock error ") +
                  HEX_WORD(static_cast<std::uint16_t>(code)) + "h");
      return false;
  }
}

bool LOCK_RANGE(DosFile& file, std::uint32_t offset, std::uint32_t length) {
  // A file that is not open gets the invalid-handle code, which lock_answer treats as fatal, not
  // as a refused lock.
  const int code = file.is_open() ? file.handle().lock(offset, length) : platform::dos::kInvalidHandle;
  return lock_answer(code, false);
}

bool UNLOCK_RANGE(DosFile& file, std::uint32_t offset, std::uint32_t length) {
  const int code = file.is_open() ? file.handle().unlock(offset, length) : platform::dos::kInvalidHandle;
  return lock_answer(code, true);
}

bool LOCK_FILE_RANGE(DosFile& file, std::uint32_t offset, std::uint32_t length) {
  if (file.lock_record().held()) {
    fatal_error("File " + file.name() + " already locked");
    return false;
  }
  if (!LOCK_RANGE(file, offset, length)) return false;
  file.lock_record() = {offset, length};
  return true;
}

bool LOCK_WHOLE(DosFile& file) { return LOCK_FILE_RANGE(file, 0, kWholeFileLength); }

void UNLOCK_FILE(DosFile& file) {
  const LockRecord held = file.lock_record();
  if (!held.held()) return;
  // A refused unlock leaves the record in place, so the file still counts as locked.
  if (UNLOCK_RANGE(file, held.offset, held.length))
    file.lock_record() = {};
  else
    fatal_error("Unlock share error " + file.name());
}

void FLUSH(DosFile& file) {
  if (!file.is_open()) {
    fatal_error("FLUSH -- DUP ERROR");
    return;
  }
  if (file.handle().commit() != 0) fatal_error("FLUSH -- CLOSE ERROR");
}

EraseReport ERASE_FILES(std::string_view mask) {
  EraseReport report;
  const std::string dir = directory_of(mask);
  for (;;) {
    std::vector<platform::DirEntry> found;
    platform::find_files(mask, found);
    ++report.passes;
    int pass_count = 0, pass_erased = 0;
    for (const platform::DirEntry& e : found) {
      if (e.directory) continue;
      // Directories are skipped before this test, so they use up none of the 100 places.
      if (pass_count == kErasePass) break;
      ++pass_count;
      if (platform::erase_file(dir + e.name) == 0) ++pass_erased;
    }
    report.erased += pass_erased;
    // With 250 erasable files the passes take 100, 100 and 50 names, and the third ends the
    // search.
    if (pass_count < kErasePass || pass_erased == 0) return report;
  }
}

}  // namespace support
