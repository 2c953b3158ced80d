// Where a student of the students list is in the students file: the byte of test.FLG that
// stands for him is at his physical record number.
#pragma once

#include <cstdint>

namespace app {

// The physical record number (1-based) of the student at a position (1-based) of the
// students list; 0 when the position is not in the list. Until the students file is open
// there is no position map: positions are taken as physical numbers.
std::uint32_t student_record_at(int position);

}  // namespace app
