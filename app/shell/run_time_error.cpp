/*
 * Maps an exception's type to a run-time error number by trying casts in turn.
 */
#include "app/shell/run_time_error.h"

#include <new>
#include <stdexcept>

#include "support/error_text.h"

namespace app {

using namespace support::run_time;

ui::ExitReason run_time_error_reason(const std::exception& e) {
  std::uint16_t code = kInvalidPointer;
  // A pointer cast gives null on a mismatch and also accepts derived classes, so
  // std::bad_array_new_length counts as a heap overflow too.
  if (dynamic_cast<const std::bad_alloc*>(&e))
    code = kHeapOverflow;
  else if (dynamic_cast<const std::out_of_range*>(&e) || dynamic_cast<const std::length_error*>(&e))
    code = kRangeCheck;
  else if (dynamic_cast<const std::overflow_error*>(&e))
    code = kFloatOverflow;
  else if (dynamic_cast<const std::underflow_error*>(&e))
    code = kFloatUnderflow;
  return ui::ExitReason{code, 0, 0};
}

}  // namespace app
