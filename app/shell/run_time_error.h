// A C++ exception that reaches the top of the program is a run-time error: it ends the
// program through the exit routine, which reports it by its run-time error number.
#pragma once

#include <exception>

#include "ui/boxes.h"

namespace app {

// The run-time error of an exception: 203 heap overflow (std::bad_alloc), 201 range check
// (out of range, length), 205 / 206 floating overflow / underflow, 204 invalid pointer
// operation for any other fault. There is no code address to give: it is 0000:0000.
ui::ExitReason run_time_error_reason(const std::exception& e);

}  // namespace app
