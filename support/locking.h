// Byte-range locks on shared files, one lock per file variable, committing a file, and
// erasing files by mask. Locks are held by the file variable's handle: another handle, in
// this process or another, is refused an overlapping range.
#pragma once

#include <cstdint>
#include <string_view>

#include "support/file_access.h"

namespace support {

// The whole-file range: offset 0, length 0x0FFF0FFF.
inline constexpr std::uint32_t kWholeFileLength = 0x0FFF0FFF;

// True when locked (or unlocked); DOS error 1 (no lock support) counts as success; 32 and
// 33 (sharing, lock violation) give false. Any other error is fatal: "Lock error " (or
// "UnLock error ") + the code in hexadecimal + "h"; false in a returning error mode.
bool LOCK_RANGE(DosFile& file, std::uint32_t offset, std::uint32_t length);
bool UNLOCK_RANGE(DosFile& file, std::uint32_t offset, std::uint32_t length);
// How LOCK_RANGE (unlock false) and UNLOCK_RANGE (unlock true) take the platform's answer.
bool lock_answer(int dos_code, bool unlock);

// One lock per file variable: a second one is fatal ("File " + name + " already locked"),
// whatever its range. On success the range is remembered in the lock record.
bool LOCK_FILE_RANGE(DosFile& file, std::uint32_t offset, std::uint32_t length);
bool LOCK_WHOLE(DosFile& file);
// Releases the remembered lock, if any; a failure is fatal: "Unlock share error " + name.
void UNLOCK_FILE(DosFile& file);
// Commits the file's written data to the disk, its handle staying open. Not open: fatal
// "FLUSH -- DUP ERROR"; the commit failing: fatal "FLUSH -- CLOSE ERROR".
void FLUSH(DosFile& file);

struct EraseReport {
  int passes = 0;  // passes of the search
  int erased = 0;  // files erased
};
// Erases every file matching the mask ("DIR\PATTERN" or a bare pattern, DOS wildcards),
// in passes of at most 100 names; errors of single files are ignored. It stops when a pass
// finds fewer than 100 names, or erases none of them (files that cannot be erased would
// otherwise be found again for ever).
EraseReport ERASE_FILES(std::string_view mask);
inline constexpr int kErasePass = 100;

}  // namespace support
