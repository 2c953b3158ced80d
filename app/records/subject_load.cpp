#include "app/records/subject_load.h"

#include <string>
#include <vector>

#include "app/databases.h"
#include "app/elsewhere.h"
#include "app/session.h"
#include "db/cache.h"
#include "db/physical.h"
#include "db/records.h"
#include "db/reread.h"
#include "platform/cp866.h"
#include "support/fatal.h"
#include "support/numbers.h"
#include "support/strings.h"

namespace app {

namespace {

constexpr int kTopicNameCache = 1;  // the topics' first cached variable, their name

// The sign is tested before the cast, which would turn -1 into 4294967295.
bool topic_known(db::DBFILE& qls, int code) {
  return code > 0 && !db::CASHVAL_TEXT(qls, kTopicNameCache, static_cast<std::uint32_t>(code)).empty();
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
  d.subject_load = {};
}

bool GET_KAT(int n, int mode) {
  Databases& d = databases();
  const KatVars& k = d.kat_vars;
  const TmkVars& t = d.tmk_vars;
  CLEAR_KAT();
  if (mode == 0 || n == 0) return true;
  if (n < 0 || n > d.KAT.NUMRECL) {
    support::fatal_error("ILLEGAL CKAT IN GET_KAT:" + support::LONG_STR(n));
    return false;
  }
  if (!db::GET_RECORD(d.KAT, n)) {
    warn_and_reread(d.KAT);
    return false;
  }
  d.subject_load = {false, k.KVE.get(d.KAT), k.KVZ.get(d.KAT)};
  const int count = k.KKT.get(d.KAT);
  if (count > kMaxSubjectTopics) {
    support::fatal_error(std::string("ОШИБКА "_cp) + "1" + std::string(" В КАТЕГОРИИ "_cp) + support::LONG_STR(n));
    return false;
  }
  bool all_known = true;
  for (int i = 0; i < count; ++i) all_known = all_known && topic_known(d.QLS, k.KTC[i].get(d.KAT));
  if (!all_known) db::reread_list(d.QLS);
  for (int i = 0; i < count; ++i) {
    const int code = k.KTC[i].get(d.KAT);
    if (!topic_known(d.QLS, code)) continue;
    db::CLEAR_RECORD(d.TMK);
    t.MKC.put(d.TMK, code);
    t.MKH.put(d.TMK, k.KTH[i].get(d.KAT));
    t.MKQ.put(d.TMK, k.KTQ[i].get(d.KAT));
    if (!db::APPEND_RECORD(d.TMK)) return false;
  }
  if (d.TMK.NUMRECL != count) {
    k.KKT.put(d.KAT, d.TMK.NUMRECL);
    Session& s = session();
    if (s.mode == Mode::manager && !PUT_KAT(n, 1)) return false;
    s.recalculation = true;
  }
  return true;
}

bool PUT_KAT(int& n, int mode) {
  Databases& d = databases();
  const KatVars& k = d.kat_vars;
  const TmkVars& t = d.tmk_vars;
  const int count = d.TMK.NUMRECL;
  k.KKT.put(d.KAT, count);
  for (int i = 1; i <= count && i <= kMaxSubjectTopics; ++i) {
    if (!db::GET_RECORD(d.TMK, i)) return false;
    k.KTC[i - 1].put(d.KAT, t.MKC.get(d.TMK) & 0xFF);
    k.KTH[i - 1].put(d.KAT, t.MKH.get(d.TMK));
    k.KTQ[i - 1].put(d.KAT, t.MKQ.get(d.TMK));
  }
  k.KNP.put(d.KAT, credits_in_use());
  if (mode == 1) {
    if (!db::PUT_RECORD(d.KAT, n)) {
      warn_and_reread(d.KAT);
      return false;
    }
    const SubjectLoad& loaded = d.subject_load;
    if (n != 0 && (loaded.changed || k.KVE.get(d.KAT) != loaded.exam_weight || k.KVZ.get(d.KAT) != loaded.credit_weight))
      session().recalculation = true;
  } else if (!db::APPEND_RECORD(d.KAT)) {
    return false;
  }
  n = d.KAT.NOWrecL;
  return true;
}

bool load_subject_by_code(std::uint32_t code) {
  const db::DBFILE& kat = databases().KAT;
  const int position = code == 0 || code > kat.NRL ? 0 : kat.cmap_at(code);
  return GET_KAT(position, 1);
}

bool credit_named(int j) {
  Databases& d = databases();
  return !support::trimmed(d.kat_vars.KZN[static_cast<std::size_t>(j)].get(d.KAT)).empty();
}

// Gaps do not matter: with only slots 0 and 3 named the result is 2.
int credits_in_use() {
  int n = 0;
  for (int j = 0; j < kCreditSlots; ++j) n += credit_named(j) ? 1 : 0;
  return n;
}

}  // namespace app
