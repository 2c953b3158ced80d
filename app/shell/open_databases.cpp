#include "app/shell/open_databases.h"

#include <string>

#include "app/records/subjects/subject_load.h"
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
// The descriptor is the program directory's; the data the data directory's, unless the file
// is kept in memory.
bool open_one(db::DBFILE& f, const Session& s, std::string_view name, db::OpenRequest r) {
  const bool in_memory = r.mode == db::MEM || r.mode == db::TMM;
  const std::string def = s.program_dir + std::string(name);
  const std::string dat = in_memory ? std::string("*") : s.data_dir + std::string(name);
  r.def_path = def;
  r.dat_path = dat;
  return db::OPEN_FILE(f, r);
}

}  // namespace

void open_application_databases(Session& s, Databases& d) {
  // The grade scale, prepared at once: the standard scale when it is empty.
  if (!open_one(d.OC, s, "OC", {.mode = db::RW, .step = 10, .cash_list = "*", .index_list = "-ZMP/"})) return;
  d.oc_vars = OcVars(d.OC);
  PREPARE_GRADES();

  // The service record, with the institution name from the first line of nazv.
  if (!open_one(d.SERV, s, "SERV", {.mode = db::MEM})) return;
  d.serv_vars = ServVars(d.SERV);
  db::CLEAR_RECORD(d.SERV);
  d.serv_vars.VNAZV.put(d.SERV, load_institution_name());

  if (!open_one(
          d.QLS, s, "QLS",
          {.mode = db::RW, .max_rec = kMaxTopics, .step = 10, .cash_list = "*", .index_list = "-SN/SFN/"}))
    return;
  d.qls_vars = QlsVars(d.QLS);
  if (!db::SET_INDEX(d.QLS, d.qls_by_file, "SFN/SN/", "F")) return;
  if (!db::SET_INDEX(d.QLS, d.qls_by_questions, "SQ/SN/", "Q")) return;
  db::USE_MAIN_INDEX(d.QLS);

  if (!open_one(d.KAT, s, "KAT",
                {.mode = db::RW,
                 .max_rec = kMaxSubjects,
                 .step = 20,
                 .cash_list = "KN/KKT/KNP/",
                 .index_list = "-KN/"}))
    return;
  d.kat_vars = KatVars(d.KAT);

  // Deleting a topic deletes it from the subject's working list.
  if (!db::PRESET_COD("MKC", d.QLS, false, db::kDeleteSlaves)) return;
  if (!open_one(d.TMK, s, "TMK",
                {.mode = db::TMM, .max_rec = 10, .step = 10, .cash_list = "*", .index_list = "MKC/"}))
    return;
  d.tmk_vars = TmkVars(d.TMK);

  // Deleting a subject leaves its students without one. A student's read brings his
  // subject's cached name and counts (the lists show them); the card reads the whole
  // subject itself.
  if (!db::PRESET_COD("PCK", d.KAT, false, db::kClearCodes)) return;
  if (!open_one(d.PERS, s, "PERS",
                {.mode = db::RW,
                 .max_rec = static_cast<std::uint16_t>(s.student_limit),
                 .step = 10,
                 .cash_list = "P3/P6/PS/PCK/B/D/F/PDT/PI/",
                 .index_list = "-P3/P6/PCK/"}))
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
