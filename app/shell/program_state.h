// The composition root of the application: the state of one run of the program, built and
// installed in the order the start-up needs and put back in reverse. First the session, the
// engine's registry (a new one for each run: CLOSE_ALL leaves its registry closing down), the
// databases, the records room's state, the card forms and, when asked for, the error boxes;
// then the units that start with the run: the print output, the help system, the question
// reader and the test clock.
//
// It goes on the machine's state (ui/toolkit_state.h, or support/support_state.h for what
// draws nothing), which must be installed first and outlive it. run_program builds one for
// each run; the tests, benchmarks, fuzz targets and the demo data maker build theirs the same
// way instead of installing the pieces by hand. It opens no file: the caller opens the
// databases and closes them (CLOSE_ALL) before it ends.
#pragma once

#include <optional>

#include "app/databases.h"
#include "app/forms.h"
#include "app/records/records_state.h"
#include "app/session.h"
#include "app/testing/question_reader.h"
#include "app/testing/time_limit.h"
#include "db/registry.h"
#include "help/help_files.h"
#include "platform/installed.h"
#include "support/print.h"
#include "ui/boxes.h"

namespace app {

struct ProgramOptions {
  // Errors are reported in the toolkit's boxes (ui::BoxErrorReporter), as the program
  // reports them; without, the reporter installed before (or the default one) stays.
  bool error_boxes = false;
  // The units that start with the run are made at once; false leaves them to start_units().
  bool start_units = true;
};

class ProgramState {
 public:
  explicit ProgramState(const ProgramOptions& options = {});
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  Session& session() { return *session_; }
  db::Registry& registry() { return *registry_; }
  Databases& databases() { return *databases_; }
  RecordsState& records_state() { return *records_; }
  Forms& forms() { return *forms_; }

  // Makes and installs the units that start with the run, once. The print output reads its
  // settings from the installed machine; the question reader reserves the question index in
  // the memory budget, and a shortage there is fatal (support::ProgramExit after its box) and
  // leaves none of them installed, so the program starts them where its errors are caught.
  void start_units();

  // The units; asking for one before start_units() is a programming error.
  support::PrintOutput& print_output() { return *units().print_output; }
  help::HelpSystem& help_system() { return *units().help_system; }
  QuestionReader& question_reader() { return *units().question_reader; }
  TestClock& test_clock() { return *units().test_clock; }

 private:
  struct Units {
    platform::Installing<support::PrintOutput> print_output;
    platform::Installing<help::HelpSystem> help_system;
    platform::Installing<QuestionReader> question_reader;
    platform::Installing<TestClock> test_clock;
  };
  Units& units();

  platform::Installing<Session> session_;
  platform::Installing<db::Registry> registry_;
  platform::Installing<Databases> databases_;
  platform::Installing<RecordsState> records_;
  platform::Installing<Forms> forms_;
  std::optional<ui::BoxErrorReporter> boxes_;
  std::optional<Units> units_;
};

}  // namespace app
