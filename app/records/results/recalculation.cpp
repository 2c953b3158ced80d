#include "app/records/results/recalculation.h"

#include <cstdint>
#include <string>
#include <vector>

#include "app/databases.h"
#include "app/elsewhere.h"
#include "app/records/records_state.h"
#include "app/records/results/student_results.h"
#include "app/records/students/list_position.h"
#include "app/records/students/student_filter.h"
#include "app/records/students/students.h"
#include "app/session.h"
#include "app/workstation_flags.h"
#include "db/records.h"
#include "platform/clock.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "support/file_access.h"
#include "support/file_helpers.h"
#include "support/numbers.h"
#include "ui/boxes.h"
#include "ui/screen_state.h"

namespace app {

namespace {

constexpr std::uint8_t kBoxColour = 0x70;
constexpr unsigned kPauseMs = 500;

// Marks the recalculation as owed, on the disk before any grade is rewritten; true when the
// mark is this recalculation's own (made now).
bool mark_owed(const std::string& flag) {
  if (support::FILE_EXISTS(flag)) return false;
  support::DosFile file;
  if (!support::TRY_REWRITE_FILE(file, flag, 1)) return false;
  file.handle().commit();
  file.close();
  return true;
}

constexpr std::string_view kWaitText = "ПОДОЖДИТЕ./Пересчитываю результаты..."_cp;

// The box "ПОДОЖДИТЕ" shown and presented (no key is waited for while it stands), with a
// line of progress under its text when one is given.
void show_wait_box(const std::string& progress) {
  ui::PUSH_SCREEN();
  ui::MESSAGE_BOX(0, 0, kBoxColour, "",
                  progress.empty() ? std::string(kWaitText) : std::string(kWaitText) + "/" + progress);
  platform::Platform& machine = platform::current();
  machine.console->present(machine.screen);
}

// The work under the box "ПОДОЖДИТЕ", which stands half a second after it; owed (RECALC.FLG)
// from its start to its end. Once the work has lasted a blink, the box tells its progress,
// afresh each blink.
template <class Work>
void under_wait_box(Work work) {
  const std::string flag = session().data_dir + std::string(kRecalcFlagName);
  const bool marked = mark_owed(flag);
  platform::Clock& clock = *platform::current().clock;
  show_wait_box({});
  const std::int64_t start = clock.monotonic_ms();
  std::int64_t shown = start;
  int told_total = 0;  // the total the box has told progress of, 0 while it has told none
  work([&](int done, int total) {
    const std::int64_t now = clock.monotonic_ms();
    if (now - shown < kRecalcBlinkMs) return;
    shown = now;
    told_total = total;
    ui::POP_SCREEN();
    show_wait_box(recalc_progress_text(done, total));
  });
  // A box that has told its progress stands its half second with the work done.
  if (told_total > 0) {
    ui::POP_SCREEN();
    show_wait_box(recalc_progress_text(told_total, told_total));
  }
  clock.sleep_ms(kPauseMs);
  ui::POP_SCREEN();
  if (marked) support::ERASE_QUIET(flag);
}

// The rules changed for every student, whatever subject the students list shows.
void recalc_every_student(const RecalcProgress& progress) {
  const AllStudentsScope all;
  recalc_view(progress);
}

}  // namespace

std::string recalc_progress_text(int done, int total) {
  return std::string("Пересчитано: "_cp) + support::LONG_STR(done) + std::string(" из "_cp) +
         support::LONG_STR(total);
}

void recalc_view(const RecalcProgress& progress) {
  Databases& d = databases();
  db::DBFILE& pers = d.PERS;
  const std::vector<std::uint16_t> view(pers.LISTMAP, pers.LISTMAP + pers.filtered_count());
  const int total = static_cast<int>(view.size());
  int expected = 1;  // where the next student stands unless a rewrite moved him
  int done = 0;
  for (const std::uint16_t record : view) {
    if (progress && done > 0) progress(done, total);
    ++done;
    const int position = list_position(pers, record, expected);
    if (position == 0 || position > pers.filtered_count()) continue;
    expected = position + 1;
    if (!GET_PERS(position, kLoadStudent)) continue;
    // Grades computed without topics a damaged topics file has lost would be wrong.
    if (records_state().subject_load.lost_topics.empty() && CALC_RESULTS()) {
      const int now = list_position(pers, record, position);
      if (now != 0 && !db::PUT_RECORD(pers, now)) warn_and_reread(pers);
    }
    UNLOCK_STUDENT();
  }
}

void RECALC() {
  Session& s = session();
  if (!s.recalculation) return;
  under_wait_box(recalc_every_student);
  s.recalculation = false;
}

void recalc_on_request() {
  Session& s = session();
  if (s.recalculation || records_state().student_view.subject == 0) {
    s.recalculation = true;
    RECALC();
    return;
  }
  under_wait_box([](const RecalcProgress& progress) { recalc_view(progress); });
}

}  // namespace app
