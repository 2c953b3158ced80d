#include "app/shell/program_state.h"

#include <stdexcept>

namespace app {

ProgramState::ProgramState(const ProgramOptions& options) {
  if (options.error_boxes) boxes_.emplace();
  if (options.start_units) start_units();
}

void ProgramState::start_units() {
  if (!units_) units_.emplace();
}

ProgramState::Units& ProgramState::units() {
  if (!units_) throw std::logic_error("the program's units have not started");
  return *units_;
}

}  // namespace app
