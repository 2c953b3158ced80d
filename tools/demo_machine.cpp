#include "tools/demo_machine.h"

#include <span>

#include "platform/cp866.h"
#include "platform/environment.h"
#include "platform/printer.h"
#include "platform/speaker.h"
#include "support/strings.h"

namespace tools {
namespace {

class Silence final : public platform::Speaker {
 public:
  void play(std::span<const platform::Tone>, bool) override {}
};

}  // namespace

std::string screen_text(const platform::TextScreen& screen) {
  std::string text;
  for (int y = 1; y <= platform::TextScreen::kRows; ++y) {
    std::string row;
    for (int x = 1; x <= platform::TextScreen::kColumns; ++x) row += static_cast<char>(screen.char_at(x, y));
    row = support::trimmed_right(row);
    if (!row.empty()) text += platform::cp866_to_utf8(row) + "\n";
  }
  return text;
}

std::optional<platform::Key> HeadlessConsole::wait_key(int) {
  if (answerer_)
    if (const std::optional<platform::Key> key = answerer_(last_)) return key;
  throw Failure{"the program asks:\n" + screen_text(last_)};
}

void FailingReporter::fatal(std::string_view message) { throw Failure{platform::cp866_to_utf8(message)}; }
void FailingReporter::warning(std::string_view message) { throw Failure{platform::cp866_to_utf8(message)}; }

HeadlessMachine headless_machine(const platform::DosDateTime& now) {
  HeadlessMachine m;
  m.platform = std::make_unique<platform::Platform>();
  auto console = std::make_unique<HeadlessConsole>();
  auto clock = std::make_unique<platform::ManualClock>(now);
  m.console = console.get();
  m.clock = clock.get();
  m.platform->console = std::move(console);
  m.platform->clock = std::move(clock);
  m.platform->speaker = std::make_unique<Silence>();
  m.platform->printer = std::make_unique<platform::CapturePrinter>();
  m.platform->environment = std::make_unique<platform::MapEnvironment>();
  return m;
}

}  // namespace tools
