// The exit routine: it runs exactly once on every way out of the program once the start-up
// has installed it (a confirmed exit, a fatal error box, Ctrl-Break, a termination request,
// a run-time error). It releases the flag-file locks, closes the databases and frees the card
// forms bound to them, shows why an abnormal end happened and the banner, and leaves them
// readable on the user's own screen.
#pragma once

#include <string>

#include "app/session.h"
#include "platform/screen.h"

namespace app {

// Ends the program: unwinds to the top of the program (support::ProgramExit), which runs the
// exit routine. Called after a confirmed exit or a refused question of the start-up.
[[noreturn]] void EXIT_PROGRAM();

// Puts the exit routine at the head of the exit chain.
void install_exit_routine(Session& s);

// Runs the exit routine if it is installed (and takes it off first, so it never runs twice).
// A fatal error inside it ends it there, as a second halt would.
void run_exit_routine(Session& s);

// The rows of the screen from the first to the last that are not blank, trailing blanks cut,
// one line each: what the exit routine leaves for the user to read.
std::string screen_lines(const platform::TextScreen& screen);

}  // namespace app
