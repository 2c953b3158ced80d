#include "app/testing/grades.h"

#include <array>
#include <string_view>

#include "app/databases.h"
#include "app/session.h"
#include "db/current_record.h"
#include "db/dat_check.h"
#include "db/records.h"
#include "platform/cp866.h"
#include "support/strings.h"

namespace app {

namespace {

struct StandardGrade {
  std::string_view text;
  int minimum;
};
constexpr std::array<StandardGrade, 3> kStandard = {{{"Уд"_cp, 51}, {"Хор"_cp, 67}, {"Отл"_cp, 81}}};

}  // namespace

void BUILD_GRADE_LOOKUP() {
  Databases& d = databases();
  db::DBFILE& oc = d.OC;
  const OcVars& v = d.oc_vars;
  // Filled apart and assigned as a whole at the end, so no entry of a longer former scale remains.
  // After a read error the grades read so far are used.
  GradeLookup g;
  // Reading the table moves the file's current record; the caller's is given back.
  const db::CurrentRecordScope keep(oc);
  const int count = std::min<int>(oc.NUMRECL, kMaxGrades);
  for (int i = 1; i <= count; ++i) {
    if (!db::GET_CASH(oc, i)) break;
    // The column keeps 4 characters, blank-padded; the text is the grade as typed.
    g.text[i] = v.ZC.get(oc);
    support::TRIM_RIGHT(g.text[i]);
    // The low byte keeps the minimum within the table's 0..255.
    g.minimum[i] = static_cast<std::uint8_t>(v.ZMP.get(oc) & 0xFF);
    // Each grade fills the table to its end and the next overwrites the upper part, which is why
    // ascending order matters. With 51, 67 and 81, entry 70 is set to 1, then to 2, and stays 2.
    for (int p = g.minimum[i]; p <= 255; ++p) g.grade_of[p] = static_cast<std::uint8_t>(i);
    g.count = i;
  }
  d.grades = g;
}

std::string grade_text(const GradeLookup& grades, std::uint8_t percent) {
  return grades.text[grades.grade_of[percent]];
}

std::string GRADE_TEXT(std::uint8_t percent) { return grade_text(databases().grades, percent); }

void STANDARD_GRADES() {
  Databases& d = databases();
  db::DBFILE& oc = d.OC;
  // Record 1 is deleted until none is left. A failed deletion returns at once, with the flag and
  // the lookup untouched.
  while (oc.NUMRECL > 0)
    if (!db::DELETE_RECORD(oc, 1)) return;
  for (const StandardGrade& s : kStandard) {
    db::CLEAR_RECORD(oc);
    d.oc_vars.ZC.put(oc, s.text);
    d.oc_vars.ZMP.put(oc, s.minimum);
    if (!db::APPEND_RECORD(oc)) return;
  }
  session().recalculation = true;
  BUILD_GRADE_LOOKUP();
}

void PREPARE_GRADES() {
  db::DBFILE& oc = databases().OC;
  // A file of no live grade is empty only when it holds nothing but deleted records: the
  // standard scale would be written over what is left of a damaged one.
  if (oc.NUMRECL == 0 && !db::check_dat(oc, oc.DATNAME + ".DAT", oc.NRL).damaged()) STANDARD_GRADES();
  BUILD_GRADE_LOOKUP();
}

}  // namespace app
