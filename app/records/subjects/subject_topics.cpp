#include "app/records/subjects/subject_topics.h"

#include "app/databases.h"
#include "db/current_record.h"
#include "db/physical.h"
#include "db/records.h"
#include "platform/cp866.h"
#include "support/strings.h"

namespace app {

std::vector<AssignedTopic> assigned_topics() {
  Databases& d = databases();
  const TmkVars& t = d.tmk_vars;
  db::CurrentRecordScope keep(d.TMK);
  std::vector<AssignedTopic> topics;
  for (int i = 1; i <= d.TMK.NUMRECL; ++i) {
    if (!db::GET_CASH(d.TMK, i)) break;
    topics.push_back({t.MKC.get(d.TMK), t.MKH.get(d.TMK), t.MKQ.get(d.TMK)});
  }
  return topics;
}

TopicAssignment assign_topic(int position) {
  Databases& d = databases();
  if (position < 1 || position > d.QLS.NUMRECL) return {TopicRefusal::no_topics, {}};
  if (d.TMK.NUMRECL >= kMaxSubjectTopics) return {TopicRefusal::full, {}};
  if (!db::GET_CASH(d.QLS, position)) return {TopicRefusal::no_topics, {}};
  // Read before TMK is: its reads load the topics they name into QLS's buffer.
  const int code = static_cast<int>(d.QLS.HREC);
  const int questions = d.qls_vars.SQ.get(d.QLS);
  TopicAssignment a{TopicRefusal::none, d.qls_vars.SN.get(d.QLS)};
  support::TRIM_RIGHT(a.name);
  for (const AssignedTopic& t : assigned_topics())
    if (t.code == code) return {TopicRefusal::duplicate, a.name};
  if (topic_weight_sum() + 1 > kMaxWeightSum) return {TopicRefusal::weight_sum, a.name};

  db::CLEAR_RECORD(d.TMK);
  d.tmk_vars.MKC.put(d.TMK, code);
  d.tmk_vars.MKH.put(d.TMK, 1);
  d.tmk_vars.MKQ.put(d.TMK, questions);
  if (!db::APPEND_RECORD(d.TMK)) return {TopicRefusal::no_topics, a.name};
  d.kat_vars.KKT.put(d.KAT, d.TMK.NUMRECL);
  return a;
}

std::string refusal_text(const TopicAssignment& a) {
  switch (a.refusal) {
    case TopicRefusal::full: return std::string("Нельзя больше тем для этого предмета"_cp);
    case TopicRefusal::duplicate: return std::string("Тема "_cp) + a.name + std::string(" уже есть"_cp);
    case TopicRefusal::weight_sum: return std::string(kTopicWeightsRefusal);
    case TopicRefusal::none:
    case TopicRefusal::no_topics: break;
  }
  return {};
}

bool remove_topic(int position) {
  Databases& d = databases();
  if (position < 1 || position > d.TMK.NUMRECL) return false;
  if (!db::DELETE_RECORD(d.TMK, position)) return false;
  d.kat_vars.KKT.put(d.KAT, d.TMK.NUMRECL);
  return true;
}

int topic_weight_sum(int except_position) {
  int sum = 0, position = 0;
  for (const AssignedTopic& t : assigned_topics())
    if (++position != except_position) sum += t.weight;
  return sum;
}

int credit_weight_sum(int except_slot) {
  const Databases& d = databases();
  int sum = 0;
  for (int i = 0; i < kCreditSlots; ++i)
    if (i != except_slot) sum += d.kat_vars.KZV[static_cast<std::size_t>(i)].get(d.KAT);
  return sum;
}

}  // namespace app
