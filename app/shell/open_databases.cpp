#include "app/shell/open_databases.h"

#include <string>

#include "app/records/student_limit.h"
#include "app/records/subject_load.h"
#include "app/shell/institution_name.h"
#include "app/testing/grades.h"
#include "app/testing/topic_record.h"
#include "db/codifier.h"
#include "db/index.h"
#include "db/open.h"
#include "db/records.h"
#include "platform/cp866.h"
#include "support/file_helpers.h"
#include "ui/boxes.h"
#include "ui/screen_state.h"

namespace app {

namespace {

// Every file's cache list and keys; a leading "-" marks a main index of a file on disk.
bool open_one(db::DBFILE& f, const Session& s, std::string_view name, bool in_memory, std::uint8_t mode,
              std::uint16_t max_rec, std::uint16_t step, std::string_view cash, std::string_view keys) {
  std::uint8_t* ref = nullptr;
  const std::string def = s.program_dir + std::string(name);
  const std::string dat = in_memory ? std::string("*") : s.data_dir + std::string(name);
  return db::OPEN_FILE(f, def, dat, ref, mode, max_rec, step, cash, keys);
}

}  // namespace

void open_application_databases(Session& s, Databases& d) {
  // The grade scale, prepared at once: the standard scale when it is empty.
  if (!open_one(d.OC, s, "OC", false, db::RW, 0, 10, "*", "-ZMP/")) return;
  d.oc_vars = OcVars(d.OC);
  PREPARE_GRADES();

  // The service record, with the institution name from the first line of nazv.
  if (!open_one(d.SERV, s, "SERV", true, db::MEM, 0, 0, "", "")) return;
  d.serv_vars = ServVars(d.SERV);
  db::CLEAR_RECORD(d.SERV);
  d.serv_vars.VNAZV.put(d.SERV, load_institution_name());

  if (!open_one(d.QLS, s, "QLS", false, db::RW, kMaxTopics, 10, "*", "-SN/SFN/")) return;
  d.qls_vars = QlsVars(d.QLS);
  if (!db::SET_INDEX(d.QLS, d.qls_by_file, "SFN/SN/", "F")) return;
  if (!db::SET_INDEX(d.QLS, d.qls_by_questions, "SQ/SN/", "Q")) return;
  db::USE_MAIN_INDEX(d.QLS);

  if (!open_one(d.KAT, s, "KAT", false, db::RW, kMaxSubjects, 20, "KN/KKT/KNP/", "-KN/")) return;
  d.kat_vars = KatVars(d.KAT);

  // Deleting a topic deletes it from the subject's working list.
  if (!db::PRESET_COD("MKC", d.QLS, false, db::kDeleteSlaves)) return;
  if (!open_one(d.TMK, s, "TMK", true, db::TMM, 10, 10, "*", "MKC/")) return;
  d.tmk_vars = TmkVars(d.TMK);

  // Deleting a subject leaves its students without one. A student's read brings his
  // subject's cached name and counts (the lists show them); the card reads the whole
  // subject itself.
  if (!db::PRESET_COD("PCK", d.KAT, false, db::kClearCodes)) return;
  if (!open_one(d.PERS, s, "PERS", false, db::RW, kMaxStudents, 10, "P3/P6/PS/PCK/B/D/F/PDT/PI/",
                "-P3/P6/PCK/"))
    return;
  d.pers_vars = PersVars(d.PERS);
  if (!db::SET_INDEX(d.PERS, d.pers_by_subject, "PCK/P3/P6/", "K")) return;
  if (!db::SET_INDEX(d.PERS, d.pers_by_grade, "F/P3/P6/PCK/", "G")) return;
  db::USE_MAIN_INDEX(d.PERS);
}

void install_index_notice(db::Registry& r) {
  r.show_notice = [](const std::string& text, const std::string& path) {
    ui::PUSH_SCREEN();
    ui::MESSAGE_BOX(db::kNoticeRow, 0, db::kNoticeColour, "", text + ui::path_in_box(path));
  };
  r.hide_notice = [] { ui::POP_SCREEN(); };
}

}  // namespace app
