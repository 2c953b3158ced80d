/*
 * Reads the grades of OC into plain rows, judges them with a function that touches no database,
 * and shows the fault or rebuilds the percentage lookup. Callers can therefore rely on a fresh
 * lookup after a true result.
 */
#include "app/testing/grade_check.h"

#include <vector>

#include "app/databases.h"
#include "app/testing/grades.h"
#include "db/current_record.h"
#include "db/records.h"
#include "platform/cp866.h"
#include "support/strings.h"
#include "ui/boxes.h"

namespace app {

std::string grade_scale_fault(std::span<const GradeRow> grades) {
  if (grades.empty()) return std::string("Не задано ни одной оценки"_cp);
  std::vector<std::string> texts;
  for (const GradeRow& g : grades) {
    texts.push_back(support::trimmed(g.text));
    if (texts.back().empty()) return std::string("Пустое обозначение оценки"_cp);
  }
  // In ascending order equal minimums stand next to each other, so comparing neighbours finds
  // every repeated minimum.
  for (std::size_t i = 1; i < grades.size(); ++i) {
    if (texts[i - 1] == texts[i]) return std::string("Повторяется оценка "_cp) + texts[i];
    if (grades[i - 1].minimum == grades[i].minimum)
      return std::string("Повторяется показатель у "_cp) + texts[i - 1] + std::string(" и "_cp) + texts[i];
  }
  return {};
}

bool CHECK_GRADES() {
  Databases& d = databases();
  std::vector<GradeRow> grades;
  {
    // The scope ends before the box is shown, so the caller's current record is already back by
    // then; the early return restores it too.
    const db::CurrentRecordScope keep(d.OC);
    for (int i = 1; i <= d.OC.NUMRECL; ++i) {
      if (!db::GET_CASH(d.OC, i)) return false;
      grades.push_back({d.oc_vars.ZC.get(d.OC), d.oc_vars.ZMP.get(d.OC)});
    }
  }
  const std::string fault = grade_scale_fault(grades);
  if (!fault.empty()) {
    ui::WARNING_BOX(fault);
    return false;
  }
  BUILD_GRADE_LOOKUP();
  return true;
}

}  // namespace app
