#include "app/records/protocol_files.h"

#include "support/numbers.h"

namespace app {

std::string protocol_file_name(std::string_view data_dir, int student, int topic) {
  return std::string(data_dir) + support::ZERO_PAD(student, 4) + "-" + support::ZERO_PAD(topic, 2) + ".PRT";
}

std::string student_protocols_mask(std::string_view data_dir, int student) {
  return std::string(data_dir) + support::ZERO_PAD(student, 4) + "-????.PRT";
}

}  // namespace app
