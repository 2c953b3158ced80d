// The mask of all of a student's protocol files (their names: app/testing/protocol.h).
#pragma once

#include <string>
#include <string_view>

namespace app {

// Data directory + the student's code in 4 digits + "-????.PRT".
std::string student_protocols_mask(std::string_view data_dir, int student);

}  // namespace app
