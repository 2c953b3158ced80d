#include "app/shell/main_program.h"

#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/hook_scope.h"
#include "app/session.h"
#include "app/shell/exit_routine.h"
#include "app/shell/mode_loops.h"
#include "app/shell/open_databases.h"
#include "app/shell/program_state.h"
#include "app/shell/run_time_error.h"
#include "app/shell/startup.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "platform/rights.h"
#include "platform/signals.h"
#include "support/error_text.h"
#include "support/fatal.h"
#include "ui/toolkit.h"
#include "ui/toolkit_state.h"

namespace app {

ProgramEnd run_program(const std::vector<std::string>& params) {
  ProgramState state({.error_boxes = true, .start_units = false});
  Session& s = state.session();
  s.params = params;
  install_index_notice(state.registry());

  bool ending = false;
  // Ctrl-Break halts with code 255, a termination request as a normal end; both through
  // the exit routine. Once the program is ending, further interrupts change nothing. At a
  // testing station Ctrl-Break is the Esc key (a student's test takes it first): it ends the
  // program only where Esc does, after the same question, and never leaves a card half done.
  HookScope<std::function<void(platform::Interrupt)>> hook(
      ui::toolkit().on_interrupt, [&](platform::Interrupt what) {
        if (ending) return;
        if (what == platform::Interrupt::ctrl_break && s.mode == Mode::testing && s.exit_routine_installed) {
          ui::toolkit().key_for_interrupt = platform::Key{platform::ascii::kEsc, false};
          return;
        }
        ending = true;
        if (what == platform::Interrupt::ctrl_break) {
          s.exit_reason = ui::ExitReason{support::run_time::kCtrlBreak, 0, 0};
          s.stopped_by_break = true;
        }
        throw support::ProgramExit{};
      });

  try {
    state.start_units();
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

namespace {

// The installation beside the program file; nothing, with the reason said, when the program
// must not start.
std::optional<platform::FoundInstallation> installation_of(const std::string& program_path) {
  const bool borrowed = platform::running_with_borrowed_rights();
  platform::FoundInstallation found;
  if (borrowed && (program_path.empty() || program_path.front() != '/'))
    found.refusal = std::string("Не найден собственный файл программы (нет /proc)"_cp);
  else
    found = platform::find_installation(program_path.substr(0, program_path.rfind('/') + 1), borrowed);
  if (found.refusal.empty()) return found;
  std::cerr << "Zul_MAIN.PRG: " << platform::cp866_to_utf8(found.refusal) << '\n';
  return std::nullopt;
}

}  // namespace

int zul_main(int argc, char** argv) {
  platform::install_signal_handlers();
  const std::string program_path = platform::own_program_path(argc > 0 ? argv[0] : "");
  std::optional<platform::FoundInstallation> found = installation_of(program_path);
  if (!found) return 1;
  std::unique_ptr<platform::Environment> env = platform::make_system_environment();
  if (found->closed) {
    env = platform::make_installed_environment(found->closed->file, std::move(env));
    platform::close_new_files_to_others();
  }
  std::string why_not;
  std::unique_ptr<platform::Platform> machine = platform::make_real_platform(why_not, std::move(env));
  if (!machine) {
    std::cerr << "Zul_MAIN.PRG: " << why_not << '\n';
    return 1;
  }
  machine->installation = std::move(found->closed);
  ProgramEnd end;
  {
    ui::ToolkitState machine_state(*machine);
    machine_state.runtime().program_path = program_path;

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
