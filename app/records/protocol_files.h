// The mask of all of a student's protocol files (their names: app/testing/protocol.h).
#pragma once

#include <string>
#include <string_view>

// The protocol of one student on one topic (protocol_file_name): the test writes it.
#include "app/testing/protocol.h"

namespace app {

// The mask of all of a student's protocols: code + "-????.PRT".
std::string student_protocols_mask(std::string_view data_dir, int student);

}  // namespace app
