// Zul_MAIN: the main program as a whole.
#pragma once

#include <string>
#include <vector>

namespace app {

struct ProgramEnd {
  int exit_code = 0;              // what the process returns
  bool stopped_by_break = false;  // end as a program stopped by Ctrl-C (after the exit routine)
};

// The whole program on the installed platform, memory budget, support runtime and toolkit:
// creates the session, the database registry and the box error reporter, routes Ctrl-Break
// and termination requests to the exit path, runs the start-up and the mode's loop, and on
// every way out the exit routine (once). params are the command-line words after the program
// name, in CP866.
ProgramEnd run_program(const std::vector<std::string>& params);

// The process: signal handlers, the real machine, the support runtime, the memory budget and
// the toolkit, then run_program on argv (UTF-8 words turned into CP866). A Ctrl-Break ends
// the process as stopped by SIGINT; every other way out returns the exit code.
int zul_main(int argc, char** argv);

}  // namespace app
