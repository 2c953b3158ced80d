// The names of a student's protocol files in the data directory: his code (physical record
// number in "PERS") in 4 digits, "-", the topic's code in 2 digits, ".PRT" (wider codes keep
// all their digits).
#pragma once

#include <string>
#include <string_view>

// The protocol of one student on one topic (protocol_file_name): the test writes it.
#include "app/testing/protocol.h"

namespace app {

// The mask of all of a student's protocols: code + "-????.PRT".
std::string student_protocols_mask(std::string_view data_dir, int student);

}  // namespace app
