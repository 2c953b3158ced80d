#include "app/shell/startup.h"

#include <string>

#include "app/databases.h"
#include "app/forms.h"
#include "app/records/results/analysis_screen.h"
#include "app/records/results/recalculation.h"
#include "app/records/results/regrade_screen.h"
#include "app/records/students/pending_deletion.h"
#include "app/records/students/student_limit.h"
#include "app/records/subjects/topic_deletion.h"
#include "app/shell/banner.h"
#include "app/shell/card_forms.h"
#include "app/shell/check_notice.h"
#include "app/shell/command_line.h"
#include "app/shell/exit_routine.h"
#include "app/shell/manager_flag.h"
#include "app/shell/open_databases.h"
#include "app/shell/station_rights.h"
#include "app/testing/question_reader.h"
#include "app/workstation_flags.h"
#include "help/help.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "support/appended_files.h"
#include "support/file_helpers.h"
#include "support/runtime.h"
#include "ui/boxes.h"
#include "ui/cursor.h"
#include "ui/toolkit.h"

namespace app {
namespace {
constexpr std::string_view kHelpFileName = "help-ats";
}  // namespace

void take_startup_signals(Session& s, const StartupFiles& present) {
  const std::string recalc = s.data_dir + std::string(kRecalcFlagName);
  const std::string zeron = s.data_dir + std::string(kZeronFlagName);
  s.recalc_file_found = present.recalc && support::FILE_EXISTS(recalc);
  if (s.recalc_file_found) s.recalculation = true;
  s.zeron_file_found = present.zeron && support::FILE_EXISTS(zeron);
  // Erased only once the results are recomputed: a start stopped on the way recomputes again.
  RECALC();
  if (s.recalc_file_found) support::ERASE_QUIET(recalc);
  if (s.zeron_file_found) support::ERASE_QUIET(zeron);
  s.recalc_file_found = false;
  s.zeron_file_found = false;
}

void start_up(Session& s) {
  const platform::Environment& env = *platform::current().environment;
  ui::Toolkit& t = ui::toolkit();
  t.CLEAR_ON_TYPE = true;  // typing replaces a value, once the program has started
  t.STAY_IN_FIELD = true;
  s.colours = colour_set(display_of(t.adapter));
  // The question bank's screens run the recalculation and let go of a deleted topic's
  // results through the session (they do not reach into the results room).
  s.recalculate_results = RECALC;
  s.release_topic = release_topic;
  s.analyse_topic = ANALYSIS_SCREEN;
  s.regrade_topic = REGRADE_TOPIC;
  s.program_dir = support::PROGRAM_DIR();

  support::runtime().file_mode = kSharedReadWrite;
  support::ATTACH_FILES(support::runtime().program_path);
  s.data_dir = data_directory(s.params, env, s.program_dir);

  const std::optional<Mode> mode = mode_of(s.params, env);
  if (!mode) {
    support::fatal_error_noreturn("НЕДОПУСТИМЫЙ ВЫЗОВ"_cp);
  }
  s.mode = *mode;
  s.proof_reading = proof_reading_of(s.params);
  std::vector<std::string> refusals;
  // A closed installation serves its own data directories alone, and grants its user what
  // his group allows, whatever the command line asks.
  if (const auto& installation = platform::current().installation) {
    const std::optional<std::string> served = served_data_directory(s.data_dir, installation->file.data_dirs);
    if (!served)
      support::fatal_error_noreturn(std::string("Каталог данных "_cp) + s.data_dir +
                                    std::string(" не обслуживается этой установкой"_cp));
    s.data_dir = *served;
    GrantedRights granted = granted_rights(s.mode, s.proof_reading, installation->runner_is_teacher);
    s.mode = granted.mode;
    s.proof_reading = granted.proof_reading;
    refusals = std::move(granted.refusals);
  }
  question_reader().set_proof_reading(s.proof_reading);

  open_flag_file(s.test_flag, s.data_dir, kTestFlagName);
  install_exit_routine(s);
  // A setting the program does not understand is said, not silently replaced.
  for (const std::string& message : platform::unknown_settings(env)) ui::WARNING_BOX(message);
  for (const std::string& message : refusals) ui::WARNING_BOX(message);
  if (s.mode == Mode::manager) take_manager_flag(s);
  // The files start-up looks for, found with one look at the directory.
  const StartupFiles present = find_startup_files(s.data_dir);
  // The students' limit is the data directory's, the same for every station on it.
  const StudentLimitSetting limit =
      present.student_limit ? read_student_limit(s.data_dir) : StudentLimitSetting{};
  if (!limit.warning.empty()) ui::WARNING_BOX(limit.warning);
  s.student_limit = limit.limit;

  show_loading_banner();
  help::ADD_HLP_FILE(s.program_dir + std::string(kHelpFileName));
  open_application_databases(s, databases());
  load_card_forms(forms());
  // A deletion a kill cut short is the manager's to finish (it alone deletes).
  if (s.mode == Mode::manager && present.deletion) finish_pending_deletion();
  // Damage of the data directory is told to the teacher before he works on it (after the
  // deletion is finished: what it leaves is no damage).
  if (s.mode == Mode::manager) show_data_check_notice(s.program_dir, s.data_dir);
  take_startup_signals(s, present);
  ui::BLINK_OFF();
  // No resident keyboard driver exists on this system: there is nobody to tell.
}

}  // namespace app
