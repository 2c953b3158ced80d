#include "app/student_positions.h"

namespace app {

std::uint32_t student_record_at(int position) {
  // Positions of the 16-bit list: 1..32767.
  if (position < 1 || position > 0x7FFF) return 0;
  return static_cast<std::uint32_t>(position);
}

}  // namespace app
