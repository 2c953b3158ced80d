// The main program's process-wide state: the command line, the mode, the data and program
// directories, the start-up signal flags, the colour set, the two flag files and why the
// program is ending. One Session is made and installed by the program's state
// (app/shell/program_state.h) for each run and each test; the application reaches it through
// session().
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/colours.h"
#include "platform/installed.h"
#include "support/file_access.h"
#include "ui/boxes.h"

namespace app {

enum class Mode : std::uint8_t { manager = 0, testing = 1 };

struct Session {
  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The parameters after the program name, CP866, in the launcher's order: mode key,
  // display option ("*", or "P" for proof-reading), data directory.
  std::vector<std::string> params;

  Mode mode = Mode::manager;
  // Where the data files live, ending in a separator; relative paths stay relative.
  std::string data_dir;
  // The directory of the program's own file, ending in a separator.
  std::string program_dir;
  // Parameter 2 is "P" (any case): correct-answer marks stay visible.
  bool proof_reading = false;
  // The most students "PERS" holds: the data directory's setting (PERS.LIM), read at
  // start-up (app/records/students/student_limit.h).
  int student_limit = 1000;

  // All results must be recomputed (set by RECALC.FLG and by changes to the scale, the
  // topics or a subject; consumed by the recalculation).
  bool recalculation = false;
  // The recalculation of all results (RECALC, in the results room), installed by the shell at
  // start-up; empty while none is installed. The question bank reaches it only through
  // run_recalculation (app/recalculation_hook.h), so that it never depends on the results room.
  std::function<void()> recalculate_results;
  // What the results room lets go of before a topic is deleted (release_topic: the topic out
  // of every subject, the students' results on it, its protocols kept under other names),
  // installed the same way; true when the topic's record may go. The question bank reaches
  // it only through release_topic_references (app/topic_references.h).
  std::function<bool(int code)> release_topic;
  // The item analysis screen of the topic at a list position of "QLS" (the results room's,
  // it reads the students' protocols), installed the same way; the question bank reaches it
  // only through show_topic_analysis (app/topic_hooks.h).
  std::function<void(int position)> analyse_topic;
  // The regrade of the topic at a list position of "QLS" against its question file as it is
  // now (the results room's: it rewrites the students' protocols and results), installed the
  // same way; the question bank reaches it only through regrade_topic (app/topic_hooks.h).
  std::function<void(int position)> regrade_topic;
  // RECALC.FLG and ZERON.FLG were found at start-up (cleared once they are erased).
  bool recalc_file_found = false;
  bool zeron_file_found = false;

  ColourSet colours = colour_set(Display::ega_vga);

  // The flag files, open for the whole run; each remembers the lock it holds.
  support::DosFile test_flag;     // test.FLG: one byte per student
  support::DosFile manager_flag;  // MNG.FLG: the manager holds it whole (manager mode only)

  // Why the program ends (exit code 0 normal, 255 Ctrl-Break, else a run-time error).
  ui::ExitReason exit_reason;
  // The exit routine is at the head of the exit chain: it runs once, at the end, and takes
  // itself off before it does anything else.
  bool exit_routine_installed = false;
  // The program was stopped by Ctrl-Break: it ends as a Ctrl-C would end it.
  bool stopped_by_break = false;
};

// The installed session; using it with none installed is a programming error.
Session& session();
bool has_session();

// Installs a session for the lifetime of the scope (nesting restores the previous one).
using SessionScope = platform::Installed<Session>::Scope;

}  // namespace app
