#include "app/shell/main_program.h"

#include <exception>
#include <functional>
#include <iostream>
#include <memory>

#include <optional>

#include "app/databases.h"
#include "app/forms.h"
#include "app/hook_scope.h"
#include "app/session.h"
#include "app/shell/exit_routine.h"
#include "app/shell/mode_loops.h"
#include "app/shell/open_databases.h"
#include "app/shell/run_time_error.h"
#include "app/shell/startup.h"
#include "app/testing/question_reader.h"
#include "app/testing/time_limit.h"
#include "db/registry.h"
#include "help/help.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "support/error_text.h"
#include "support/fatal.h"
#include "support/memory.h"
#include "support/print.h"
#include "support/runtime.h"
#include "ui/boxes.h"
#include "ui/toolkit.h"

namespace app {
namespace {

// The program's units that hold state for the whole run, in the order they start.
struct Units {
  support::PrintOutput print_output;
  support::PrintOutputScope print_scope{print_output};
  help::HelpSystem help_system;
  help::HelpScope help_scope{help_system};
  QuestionReader question_reader;  // reserves the question index
  QuestionReaderScope reader_scope{question_reader};
  TestClock test_clock;
  TestClockScope test_clock_scope{test_clock};
};

}  // namespace

ProgramEnd run_program(const std::vector<std::string>& params) {
  Session s;
  s.params = params;
  SessionScope session_scope(s);
  db::Registry registry;
  db::RegistryScope registry_scope(registry);
  install_index_notice(registry);
  Databases databases;
  DatabasesScope databases_scope(databases);
  Forms forms;
  FormsScope forms_scope(forms);
  ui::BoxErrorReporter reporter;

  bool ending = false;
  // Ctrl-Break halts with code 255, a termination request as a normal end; both through
  // the exit routine. Once the program is ending, further interrupts change nothing.
  HookScope<std::function<void(platform::Interrupt)>> hook(
      ui::toolkit().on_interrupt, [&](platform::Interrupt what) {
        if (ending) return;
        ending = true;
        if (what == platform::Interrupt::ctrl_break) {
          s.exit_reason = ui::ExitReason{support::run_time::kCtrlBreak, 0, 0};
          s.stopped_by_break = true;
        }
        throw support::ProgramExit{};
      });

  std::optional<Units> units;
  try {
    units.emplace();
    start_up(s);
    run_mode(s);
  } catch (const support::ProgramExit&) {
    // The way out was reported already (box, question, interrupt); the reason is in s.
  } catch (const std::exception& e) {
    s.exit_reason = run_time_error_reason(e);
  }
  ending = true;

  ProgramEnd end;
  end.stopped_by_break = s.stopped_by_break;
  if (s.exit_routine_installed) {
    run_exit_routine(s);  // it ends with exit code 0
  } else if (!s.stopped_by_break) {
    end.exit_code = s.exit_reason.exit_code;
  }
  return end;
}

int zul_main(int argc, char** argv) {
  platform::install_signal_handlers();
  std::string why_not;
  std::unique_ptr<platform::Platform> machine = platform::make_real_platform(why_not);
  if (!machine) {
    std::cerr << "Zul_MAIN.PRG: " << why_not << '\n';
    return 1;
  }
  ProgramEnd end;
  {
    platform::PlatformScope platform_scope(*machine);
    support::Runtime runtime;
    runtime.program_path = platform::own_program_path(argc > 0 ? argv[0] : "");
    support::RuntimeScope runtime_scope(runtime);
    support::MemoryBudget memory(support::memory_budget_bytes(*machine->environment));
    support::MemoryScope memory_scope(memory);
    ui::Toolkit toolkit(*machine, memory);
    ui::ToolkitScope toolkit_scope(toolkit);

    std::vector<std::string> params;
    for (int i = 1; i < argc; ++i) params.push_back(platform::utf8_to_cp866(argv[i]));
    end = run_program(params);
    machine->console->restore();
  }
  machine.reset();
  if (end.stopped_by_break) platform::exit_as_interrupted();
  return end.exit_code;
}

}  // namespace app
