// Zul_MAIN: the main program as a whole.
#pragma once

#include <string>
#include <vector>

namespace app {

struct ProgramEnd {
  int exit_code = 0;              // what the process returns
  bool stopped_by_break = false;  // end as a program stopped by Ctrl-C (after the exit routine)
};

// The whole program on the installed machine's state (ui/toolkit_state.h): builds the run's
// state (app/shell/program_state.h) with the error boxes, routes Ctrl-Break and termination
// requests to the exit path, starts the run's units, runs the start-up and the mode's loop,
// and on every way out the exit routine (once). params are the command-line words after the
// program name, in CP866.
ProgramEnd run_program(const std::vector<std::string>& params);

// The process: signal handlers, the real machine and its state (the support runtime, the
// memory budget and the toolkit), then run_program on argv (UTF-8 words turned into CP866). A Ctrl-Break ends
// the process as stopped by SIGINT; every other way out returns the exit code.
int zul_main(int argc, char** argv);

}  // namespace app
