// The machine the demo data maker runs the program's pieces on: no terminal, no sound, a
// clock the tool sets, and every message of the program a fault that stops the tool.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/platform.h"
#include "support/fatal.h"

namespace tools {

// A fault that stops the tool: a box the program would show, or a source it cannot use.
struct Failure {
  std::string text;  // UTF-8
};

// The screen's rows that hold something, trimmed on the right, in UTF-8, one a line.
std::string screen_text(const platform::TextScreen& screen);

// The screen of a run without a terminal: nothing is shown. A wait for a key goes to the
// answerer while one is set (a student taking a test); without one, or when the answerer
// does not know the screen, the program has a box to show, which ends the tool with the
// screen's text.
class HeadlessConsole final : public platform::Console {
 public:
  using Answerer = std::function<std::optional<platform::Key>(const platform::TextScreen&)>;
  void answer_with(Answerer answerer) { answerer_ = std::move(answerer); }

  void present(const platform::TextScreen& screen) override { last_ = screen; }
  std::optional<platform::Key> wait_key(int) override;
  bool key_waiting() override { return false; }
  void restore() override {}
  void print_after_exit(const std::string&) override {}

 private:
  platform::TextScreen last_;
  Answerer answerer_;
};

// Every message of the program is a fault of the sources here.
class FailingReporter final : public support::ErrorReporter {
 public:
  FailingReporter() : scope_(*this) {}
  void fatal(std::string_view message) override;
  void warning(std::string_view message) override;

 private:
  support::ErrorReporterScope scope_;
};

struct HeadlessMachine {
  std::unique_ptr<platform::Platform> platform;
  HeadlessConsole* console = nullptr;      // owned by platform
  platform::ManualClock* clock = nullptr;  // owned by platform, set to `now` at first
};

HeadlessMachine headless_machine(const platform::DosDateTime& now);

}  // namespace tools
