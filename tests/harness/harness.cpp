#include "tests/harness/harness.h"

#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace harness {
namespace {

// A new directory under the system's temporary directory.
std::filesystem::path make_temporary_root() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / ("zul-harness-" + std::to_string(random()));
    std::error_code ec;
    if (std::filesystem::create_directory(candidate, ec)) return candidate;
  }
  throw std::runtime_error("harness: no temporary directory could be made");
}

}  // namespace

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
  platform_scope_ = std::make_unique<platform::PlatformScope>(machine_);

  memory_ = std::make_unique<support::MemoryBudget>(options.memory_bytes.value_or(support::memory_budget_bytes(*environment_)));
  memory_scope_ = std::make_unique<support::MemoryScope>(*memory_);
  toolkit_ = std::make_unique<ui::Toolkit>(machine_, *memory_);
  toolkit_->interrupt_source = [this] { return console_->take_interrupt(); };
  toolkit_scope_ = std::make_unique<ui::ToolkitScope>(*toolkit_);

  root_ = make_temporary_root();
  program_dir_ = root_ / "program";
  data_dir_ = root_ / "data";
  std::filesystem::create_directory(program_dir_);
  std::filesystem::create_directory(data_dir_);
}

Harness::~Harness() {
  if (console_->steps_left() > 0)
    ADD_FAILURE() << "script: " << console_->steps_left() << " steps were never played:\n"
                  << console_->describe_steps_left() << "screen now:\n" << dump();
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

}  // namespace harness
