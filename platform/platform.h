// The machine the program runs on: one object that holds every platform piece, created at
// start-up (real) or by each test (fakes), and reached through platform::current().
#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/installation.h"
#include "platform/installed.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/speaker.h"

namespace platform {

struct Platform {
  TextScreen screen;
  std::unique_ptr<Console> console;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<Speaker> speaker;
  std::unique_ptr<PrintDevice> printer;
  std::unique_ptr<Environment> environment;
  // The closed installation the run belongs to; nothing in an open one.
  std::optional<Installation> installation;
};

// The real machine: terminal console, system clock, bell, printer and environment from the
// settings (of `environment`, the process environment when none is given). Returns nothing,
// with a reason, when there is no terminal.
std::unique_ptr<Platform> make_real_platform(std::string& why_not, std::unique_ptr<Environment> environment = {});

// A machine of the test implementations around the given console: the hand-moved clock at
// its default date, a speaker that records, a printer that captures, an empty environment.
// For programs that run the application without a terminal (benchmarks, the child processes
// of tests).
std::unique_ptr<Platform> make_headless_platform(std::unique_ptr<Console> console);

// The installed platform; using it with none installed is a programming error.
Platform& current();
bool has_current();

// Installs a platform for the lifetime of the scope (nesting restores the previous one).
using PlatformScope = Installed<Platform>::Scope;

}  // namespace platform
