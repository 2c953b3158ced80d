#include "app/records/results/student_results.h"

#include <vector>

#include "app/databases.h"
#include "app/records/results/result_rules.h"
#include "app/records/subjects/subject_load.h"
#include "db/current_record.h"
#include "db/records.h"
#include "support/dates.h"

namespace app {

namespace {

std::uint8_t byte_of(int v) { return static_cast<std::uint8_t>(v & 0xFF); }

std::vector<TopicScore> topic_scores(Databases& d) {
  const db::CurrentRecordScope keep(d.TMK);
  std::vector<TopicScore> topics;
  for (int i = 1; i <= d.TMK.NUMRECL; ++i) {
    if (!db::GET_CASH(d.TMK, i)) break;
    topics.push_back(
        {byte_of(d.tmk_vars.MKH.get(d.TMK)), byte_of(d.tmk_vars.MKR.get(d.TMK)), d.tmk_vars.MKD.get(d.TMK)});
  }
  return topics;
}

StudentResults stored_results(Databases& d) {
  const PersVars& v = d.pers_vars;
  const db::DBFILE& p = d.PERS;
  return {byte_of(v.PS.get(p)), byte_of(v.PE.get(p)), v.B.get(p), byte_of(v.PZP.get(p)),
          v.D.get(p),           byte_of(v.PI.get(p)), v.F.get(p), v.PDT.get(p)};
}

void store_results(Databases& d, const StudentResults& r) {
  const PersVars& v = d.pers_vars;
  db::DBFILE& p = d.PERS;
  v.PS.put(p, r.passed);
  v.PE.put(p, r.exam_percent);
  v.B.put(p, r.exam_text);
  v.PZP.put(p, r.credit_percent);
  v.D.put(p, r.credit_text);
  v.PI.put(p, r.final_percent);
  v.F.put(p, r.final_text);
  v.PDT.put(p, r.final_date);
}

}  // namespace

bool CALC_RESULTS() {
  Databases& d = databases();
  const KatVars& k = d.kat_vars;
  const std::vector<TopicScore> topics = topic_scores(d);
  SubjectRules rules;
  rules.topics = topics;
  for (int j = 0; j < kCreditSlots; ++j)
    rules.credits[j] = {credit_named(j), byte_of(k.KZM[j].get(d.KAT)), byte_of(k.KZV[j].get(d.KAT))};
  rules.exam_weight = byte_of(k.KVE.get(d.KAT));
  rules.credit_weight = byte_of(k.KVZ.get(d.KAT));
  std::array<std::uint8_t, kCreditSlots> scores{};
  for (int j = 0; j < kCreditSlots; ++j) scores[j] = byte_of(d.pers_vars.PZ[j].get(d.PERS));
  StudentResults results = stored_results(d);
  const bool changed = compute_results(rules, scores, d.grades, support::TODAY(), results);
  store_results(d, results);
  return changed;
}

}  // namespace app
