/*
 * Joins data_dir as it stands, so it must end with its separator.
 */
#include "app/records/protocol_files.h"

#include "support/numbers.h"

namespace app {

std::string student_protocols_mask(std::string_view data_dir, int student) {
  return std::string(data_dir) + support::ZERO_PAD(student, 4) + "-????.PRT";
}

}  // namespace app
