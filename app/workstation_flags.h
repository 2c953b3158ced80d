// The flag files through which workstations sharing one data directory coordinate: the
// manager holds the whole of MNG.FLG, whoever works with a student holds that student's byte
// of test.FLG. Each flag file holds at most one lock of this program at a time.
#pragma once

#include <string_view>

#include "app/session.h"

namespace app {

inline constexpr std::string_view kTestFlagName = "test.FLG";
inline constexpr std::string_view kManagerFlagName = "MNG.FLG";

// Opens the flag file of that name in the data directory (untyped, records of 1 byte); when
// it cannot be opened, creates it empty and opens it again. A failure of the second open is
// fatal (the error box with the DOS text and the file name).
void open_flag_file(support::DosFile& file, std::string_view data_dir, std::string_view name);

// The physical record number of the student at a position of the students list (the
// position map of "PERS"), 0 outside 1..NRL or before the file is open. LOCK_STUDENT
// locks the byte of test.FLG at this number.
std::uint32_t student_physical_number(int position);

// Releases what this program holds in test.FLG, then (for a position of the students list)
// locks the byte at the student's physical record number. True when the lock is held or not
// needed (position outside the list), false when another workstation holds it.
bool LOCK_STUDENT(int position);
// Releases the lock held in test.FLG.
void UNLOCK_STUDENT();

}  // namespace app
