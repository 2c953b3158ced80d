// The most students "PERS" holds, all subjects together.
#pragma once

namespace app {

inline constexpr int kMaxStudents = 1000;

}  // namespace app
