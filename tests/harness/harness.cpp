#include "tests/harness/harness.h"

#include <string>

namespace harness {

Harness::Harness(HarnessOptions options) {
  auto clock = std::make_unique<platform::ManualClock>(options.start);
  clock_ = clock.get();
  auto console = std::make_unique<ScriptedConsole>(*clock_);
  console_ = console.get();
  auto speaker = std::make_unique<platform::RecordingSpeaker>();
  speaker_ = speaker.get();
  auto printer = std::make_unique<platform::CapturePrinter>();
  printer_ = printer.get();
  auto environment = std::make_unique<platform::MapEnvironment>();
  environment_ = environment.get();
  machine_.console = std::move(console);
  machine_.clock = std::move(clock);
  machine_.speaker = std::move(speaker);
  machine_.printer = std::move(printer);
  machine_.environment = std::move(environment);
  state_ = std::make_unique<ui::ToolkitState>(machine_, options.memory_bytes);
  state_->toolkit().interrupt_source = [this] { return console_->take_interrupt(); };

  program_dir_ = root_.path() / "program";
  data_dir_ = root_.path() / "data";
  std::filesystem::create_directory(program_dir_);
  std::filesystem::create_directory(data_dir_);
}

Harness::~Harness() {
  if (console_->steps_left() > 0)
    ADD_FAILURE() << "script: " << console_->steps_left() << " steps were never played:\n"
                  << console_->describe_steps_left() << "screen now:\n"
                  << dump();
}

}  // namespace harness
