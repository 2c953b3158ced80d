// What the program does after its start-up, by mode. Both end only through EXIT_PROGRAM.
#pragma once

#include "app/session.h"

namespace app {

// Testing mode: the test-taking entry again and again until the exit is confirmed.
[[noreturn]] void run_testing_mode();

// Manager mode: the main menu (MAIN_MENU) until the exit is confirmed.
[[noreturn]] void run_manager_mode();

// The loop of the mode the session is in.
[[noreturn]] void run_mode(const Session& s);

}  // namespace app
