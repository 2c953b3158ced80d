#include "app/records/subjects/subject_load.h"

#include <string>
#include <vector>

#include "app/databases.h"
#include "app/elsewhere.h"
#include "app/records/records_state.h"
#include "app/records/students/card_store.h"
#include "app/records/subjects/subject_topics.h"
#include "app/session.h"
#include "db/cache.h"
#include "db/physical.h"
#include "db/records.h"
#include "db/reread.h"
#include "platform/cp866.h"
#include "support/fatal.h"
#include "support/numbers.h"
#include "support/strings.h"
#include "ui/boxes.h"

namespace app {

namespace {

// QLS caches every variable, the topic's name first: a topic that is gone has no name.
constexpr int kTopicNameCache = 1;

bool topic_known(db::DBFILE& qls, int code) {
  return code > 0 && !db::CASHVAL_TEXT(qls, kTopicNameCache, static_cast<std::uint32_t>(code)).empty();
}

// A topic that is not known was deleted when its record is marked so; otherwise it is lost.
bool topic_deleted(db::DBFILE& qls, int code) {
  return code > 0 && db::mark_on_disk(qls, static_cast<std::uint32_t>(code)) == db::MarkOnDisk::deleted;
}

}  // namespace

void CLEAR_KAT() {
  Databases& d = databases();
  db::CLEAR_RECORD(d.TMK);
  db::CLEAR_RECORD(d.KAT);
  while (d.TMK.NUMRECL > 0)
    if (!db::DELETE_RECORD(d.TMK, 1)) break;
  d.kat_vars.KVE.put(d.KAT, 1);
  d.kat_vars.KVZ.put(d.KAT, 1);
  records_state().subject_load = {};
}

bool GET_KAT(int n, SubjectRead mode) {
  CLEAR_KAT();
  if (mode == kBlankSubject || n == 0) return true;
  Databases& d = databases();
  const KatVars& k = d.kat_vars;
  const TmkVars& t = d.tmk_vars;
  if (n < 0 || n > d.KAT.NUMRECL) {
    support::fatal_error("ILLEGAL CKAT IN GET_KAT:" + support::LONG_STR(n));
    return false;
  }
  if (!db::GET_RECORD(d.KAT, n)) {
    warn_and_reread(d.KAT);
    return false;
  }
  records_state().subject_load = {false, k.KVE.get(d.KAT), k.KVZ.get(d.KAT)};

  const int count = k.KKT.get(d.KAT);
  if (count > kMaxSubjectTopics) {
    support::fatal_error(std::string("ОШИБКА "_cp) + "1" + std::string(" В КАТЕГОРИИ "_cp) +
                         support::LONG_STR(n));
    k.KKT.put(d.KAT, 0);  // whoever reads the slots next reads none
    return false;
  }
  bool all_known = true;
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
    all_known = all_known && topic_known(d.QLS, k.KTC[i].get(d.KAT));
  if (!all_known) db::reread_list(d.QLS);
  std::vector<LostTopic> lost;
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    const int code = k.KTC[i].get(d.KAT);
    if (!topic_known(d.QLS, code)) {
      if (!topic_deleted(d.QLS, code)) lost.push_back({code, k.KTH[i].get(d.KAT), k.KTQ[i].get(d.KAT)});
      continue;
    }
    db::CLEAR_RECORD(d.TMK);
    t.MKC.put(d.TMK, code);
    t.MKH.put(d.TMK, k.KTH[i].get(d.KAT));
    t.MKQ.put(d.TMK, k.KTQ[i].get(d.KAT));
    if (!db::APPEND_RECORD(d.TMK)) return false;
  }
  const bool damaged = !lost.empty();
  records_state().subject_load.lost_topics = std::move(lost);
  if (d.TMK.NUMRECL != count && !damaged) {
    k.KKT.put(d.KAT, d.TMK.NUMRECL);
    Session& s = session();
    if (s.mode == Mode::manager && !PUT_KAT(n, kRewriteSubject)) return false;
    s.recalculation = true;
  }
  return true;
}

std::string lost_topics_warning() {
  const Databases& d = databases();
  return std::string("Тем этого предмета нет в файле тем "_cp) + d.QLS.DATNAME +
         ".DAT: " + support::LONG_STR(static_cast<std::int32_t>(records_state().subject_load.lost_topics.size())) +
         std::string(
             ". Файл, видимо, испорчен: восстановите его из резервной копии. До тех пор эти "
             "темы не показываются, но остаются за предметом и результаты по ним - за "
             "студентами."_cp);
}

bool load_subject_by_code(std::uint32_t code) {
  const db::DBFILE& kat = databases().KAT;
  return GET_KAT(code <= kat.NRL ? kat.cmap_at(code) : 0, kLoadSubject);
}

bool PUT_KAT(int& n, SubjectStore mode) {
  Databases& d = databases();
  const KatVars& k = d.kat_vars;
  const bool appends = mode != kRewriteSubject || n == 0;
  if (appends && subject_count() >= kMaxSubjects) {
    ui::WARNING_BOX("БОЛЬШЕ ПРЕДМЕТОВ НЕЛЬЗЯ"_cp);
    return false;
  }
  std::vector<AssignedTopic> topics = assigned_topics();
  for (const LostTopic& t : records_state().subject_load.lost_topics)
    if (topics.size() < static_cast<std::size_t>(kMaxSubjectTopics))
      topics.push_back({t.code, t.weight, t.questions});
  k.KKT.put(d.KAT, static_cast<int>(topics.size()));
  for (std::size_t i = 0; i < topics.size() && i < static_cast<std::size_t>(kMaxSubjectTopics); ++i) {
    k.KTC[i].put(d.KAT, topics[i].code & 0xFF);
    k.KTH[i].put(d.KAT, topics[i].weight);
    k.KTQ[i].put(d.KAT, topics[i].questions);
  }
  k.KNP.put(d.KAT, credits_in_use());

  if (appends) {
    if (!store_card_record(d.KAT, [&] { return db::APPEND_RECORD(d.KAT); })) return false;
  } else {
    if (!store_card_record(d.KAT, [&] { return db::PUT_RECORD(d.KAT, n); })) {
      if (d.KAT.write_refused == 0) warn_and_reread(d.KAT);
      return false;
    }
    const SubjectLoad& loaded = records_state().subject_load;
    if (loaded.changed || k.KVE.get(d.KAT) != loaded.exam_weight || k.KVZ.get(d.KAT) != loaded.credit_weight)
      session().recalculation = true;
  }
  n = d.KAT.NOWrecL;
  return true;
}

bool credit_named(int j) {
  const Databases& d = databases();
  return !support::trimmed(d.kat_vars.KZN[static_cast<std::size_t>(j)].get(d.KAT)).empty();
}

int credits_in_use() {
  int n = 0;
  for (int j = 0; j < kCreditSlots; ++j) n += credit_named(j) ? 1 : 0;
  return n;
}

int subject_count() { return databases().KAT.NUMRECL; }

}  // namespace app
