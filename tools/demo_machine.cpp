/*
 * Builds a platform that runs without a terminal and turns whatever the program would show its
 * user into a thrown Failure with UTF-8 text. The console keeps the last presented screen, which
 * the answerer reads to choose a key and which becomes the message when no key comes.
 */
#include "tools/demo_machine.h"

#include "platform/cp866.h"
#include "support/strings.h"

namespace tools {

std::string screen_text(const platform::TextScreen& screen) {
  std::string text;
  for (int y = 1; y <= platform::TextScreen::kRows; ++y) {
    const std::string row = support::trimmed_right(screen.text(y));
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
  auto console = std::make_unique<HeadlessConsole>();
  auto clock = std::make_unique<platform::ManualClock>(now);
  // The plain pointers must be taken before the moves below, which leave both unique_ptrs empty.
  HeadlessMachine m{.console = console.get(), .clock = clock.get()};
  m.platform = platform::make_headless_platform(std::move(console));
  m.platform->clock = std::move(clock);
  return m;
}

}  // namespace tools
