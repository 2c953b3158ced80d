#include "app/shell/run_time_error.h"

#include <new>
#include <stdexcept>

namespace app {
namespace {
constexpr std::uint16_t kRangeCheck = 201;
constexpr std::uint16_t kHeapOverflow = 203;
constexpr std::uint16_t kInvalidPointer = 204;
constexpr std::uint16_t kFloatOverflow = 205;
constexpr std::uint16_t kFloatUnderflow = 206;
}  // namespace

ui::ExitReason run_time_error_reason(const std::exception& e) {
  std::uint16_t code = kInvalidPointer;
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
