#include "app/records/students/students.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/databases.h"
#include "app/elsewhere.h"
#include "app/records/records_state.h"
#include "app/records/results/student_results.h"
#include "app/records/students/card_store.h"
#include "app/records/students/list_position.h"
#include "app/records/students/person_names.h"
#include "app/records/students/record_rebase.h"
#include "app/records/students/topic_slots.h"
#include "app/records/subjects/subject_load.h"
#include "app/workstation_flags.h"
#include "db/cache.h"
#include "db/codifier.h"
#include "db/current_record.h"
#include "db/records.h"
#include "db/reread.h"
#include "platform/cp866.h"
#include "support/fatal.h"
#include "support/numbers.h"
#include "support/strings.h"
#include "ui/boxes.h"

namespace app {

namespace {

// The topic slots of a student's record: the one in the buffer, or an image of one.
template <class Record>
TopicSlots student_slots(const PersVars& v, const Record& r) {
  TopicSlots slots{};
  for (int i = 0; i < kMaxSubjectTopics; ++i)
    slots[i] = {static_cast<std::uint8_t>(v.PTC[i].get(r)),
                {static_cast<std::uint8_t>(v.PTR[i].get(r)), v.PTD[i].get(r)}};
  return slots;
}

void put_student_slots(Databases& d, const TopicSlots& slots) {
  const PersVars& v = d.pers_vars;
  for (int i = 0; i < kMaxSubjectTopics; ++i) {
    v.PTC[i].put(d.PERS, slots[i].code);
    v.PTR[i].put(d.PERS, slots[i].value.result);
    v.PTD[i].put(d.PERS, slots[i].value.date);
  }
}

// A number "TMK" caches for position i (its column's bytes, little-endian, one or two).
int cached_number(db::DBFILE& tmk, const db::Var& v, int i) {
  std::string bytes;
  if (!db::GETCASHVAL(tmk, v.number(), i, bytes) || bytes.empty()) return 0;
  return static_cast<std::uint8_t>(bytes[0]) |
         (bytes.size() > 1 ? static_cast<std::uint8_t>(bytes[1]) << 8 : 0);
}

// The topics of the current subject in "TMK", in its order, and their results, read from
// its columns ("TMK" caches every variable): neither its buffer nor the topics' is touched.
std::vector<int> topic_codes(Databases& d) {
  std::vector<int> codes;
  for (int i = 1; i <= d.TMK.NUMRECL; ++i) codes.push_back(cached_number(d.TMK, d.tmk_vars.MKC, i));
  return codes;
}

std::vector<TopicResult> topic_results(Databases& d) {
  std::vector<TopicResult> results;
  for (int i = 1; i <= d.TMK.NUMRECL; ++i)
    results.push_back({static_cast<std::uint8_t>(cached_number(d.TMK, d.tmk_vars.MKR, i)),
                       static_cast<std::uint16_t>(cached_number(d.TMK, d.tmk_vars.MKD, i))});
  return results;
}

// Each topic's result and date into "TMK"; topics whose values are already there are left.
// A changed one is taken from the columns alone (its topic's record is not needed to write
// it); the last topic is read in the end as the current record, with its topic record.
void put_topic_results(Databases& d, const std::vector<TopicResult>& results) {
  const TmkVars& t = d.tmk_vars;
  db::DBFILE& tmk = d.TMK;
  const int n = std::min<int>(tmk.NUMRECL, static_cast<int>(results.size()));
  for (int i = 1; i <= n; ++i) {
    const TopicResult& r = results[static_cast<std::size_t>(i - 1)];
    if (cached_number(tmk, t.MKR, i) == r.result && cached_number(tmk, t.MKD, i) == r.date) continue;
    if (!db::GETALLCASH(tmk, tmk.LISTMAP[i - 1])) return;
    t.MKR.put(tmk, r.result);
    t.MKD.put(tmk, r.date);
    if (!db::PUT_RECORD(tmk, i)) return;
  }
  if (n > 0) db::GET_RECORD(tmk, n);
}

void normalise_student_names(const PersVars& v, db::RecordImage& card) {
  const PersonName n = normalised_name(v.P3.get(card), v.P4.get(card), v.P5.get(card));
  v.P3.put(card, n.surname);
  v.P4.put(card, n.first_name);
  v.P5.put(card, n.patronymic);
  v.P6.put(card, n.initials);
}

// The student as the list names him: surname and initials.
std::string listed_name(Databases& d) {
  return support::words_joined({d.pers_vars.P3.get(d.PERS), d.pers_vars.P6.get(d.PERS)});
}

void note_card_read(Databases& d, CardRead& read) { read = {d.PERS.HREC, db::RecordImage(d.PERS)}; }

// GET_PERS kLoadStudent: the student at position n locked, then read from the file.
bool lock_and_read(Databases& d, int n, CardRead& read) {
  db::DBFILE& pers = d.PERS;
  for (;;) {
    UNLOCK_STUDENT();
    if (!db::GET_CASH(pers, n)) return false;
    if (LOCK_STUDENT(n)) break;
    const std::string question = std::string("Запись "_cp) +
                                 support::words_joined({d.pers_vars.P3.get(pers), d.pers_vars.P6.get(pers)}) +
                                 std::string(" заблокирована/Повторить ?"_cp);
    if (!ui::ASK_YES_NO(question, true)) return false;
  }
  const std::string listed = listed_name(d);
  if (!db::GET_RECORD(pers, n)) {
    UNLOCK_STUDENT();
    warn_and_reread(pers);
    return false;
  }
  // The list was read before another workstation deleted this student and a new one took
  // his number: the card would show someone else.
  if (listed_name(d) != listed) {
    UNLOCK_STUDENT();
    ui::WARNING_BOX(kChangedElsewhere);
    db::reread_list(pers);
    return false;
  }
  note_card_read(d, read);
  return true;
}

// The record at `position` as the file holds it now, read through the buffer, which keeps the
// card (and KAT the card's subject); none when it cannot be read.
std::optional<db::RecordImage> record_in_file(Databases& d, int position) {
  const db::CurrentRecordScope keep_card(d.PERS);
  const db::CurrentRecordScope keep_subject(d.KAT);
  if (!db::GET_RECORD(d.PERS, position)) return std::nullopt;
  return db::RecordImage(d.PERS);
}

// Before a rewrite at `position`: the record as the file holds it now. What another
// workstation wrote since the card read it, and the card left alone, goes into the card (its
// topics' results into "TMK"). False when the record cannot be read.
bool take_changes_from_file(Databases& d, const CardRead& read, int position, db::RecordImage& card) {
  if (read.image.empty()) return true;
  const std::optional<db::RecordImage> now = record_in_file(d, position);
  if (!now) return false;
  if (db::same_values(*now, read.image)) return true;
  // Another workstation wrote this record while the card held it.
  card = rebased_card(read.image, std::move(card), *now);
  put_topic_results(
      d, rebase_topic_results(topic_codes(d), topic_results(d), student_slots(d.pers_vars, read.image),
                              student_slots(d.pers_vars, *now)));
  return true;
}

}  // namespace

bool GET_PERS(int n, StudentRead mode) { return GET_PERS(n, mode, records_state().card_read); }

bool GET_PERS(int n, StudentRead mode, CardRead& read) {
  Databases& d = databases();
  RecordsState& records = records_state();
  db::DBFILE& pers = d.PERS;
  if (mode == kBlankStudent || (mode == kLoadStudent && n == 0)) {
    read = {};
    db::GET_RECORD(pers, 0);
    if (records.student_view.subject != 0) d.pers_vars.PCK.put(pers, records.student_view.subject);
    db::GET_LINKED(pers);
  } else {
    if (n < 0 || n > pers.NUMRECL) {
      support::fatal_error("ILLEGAL CPERS IN GET_PERS:" + support::LONG_STR(n));
      return false;
    }
    if (mode == kLoadStudent) {
      read = {};
      if (!lock_and_read(d, n, read)) return false;
    } else {
      db::GET_LINKED(pers);
    }
  }
  if (!load_subject_by_code(d.KAT.HREC)) return false;
  put_topic_results(d, results_by_topic(topic_codes(d), student_slots(d.pers_vars, pers)));
  return true;
}

bool put_pers(int& n, StudentStore mode) {
  return put_pers(n, mode, records_state().card_read, db::RecordImage(databases().PERS));
}

bool put_pers(int& n, StudentStore mode, CardRead& read, db::RecordImage card) {
  Databases& d = databases();
  db::DBFILE& pers = d.PERS;
  if (d.pers_vars.PCK.get(card) == 0) {
    ui::WARNING_BOX("НЕТ КАТЕГОРИИ: не выбран предмет студента. Выберите его: F4 (Предмет)"_cp);
    return false;
  }
  normalise_student_names(d.pers_vars, card);
  int position = 0;
  if (mode == kRewriteStudent) {
    // The record the card read, wherever the list has it now.
    const std::uint32_t record =
        read.record != 0 ? read.record : (n >= 1 && n <= pers.NUMRECL ? pers.LISTMAP[n - 1] : 0);
    position = list_position(pers, record);
    if (record != 0 && position == 0) {
      card.put_into(pers);
      ui::WARNING_BOX(kDeletedElsewhere);
      db::reread_list(pers);
      return false;
    }
    if (position != 0 && !take_changes_from_file(d, read, position, card)) {
      card.put_into(pers);
      warn_and_reread(pers);
      return false;
    }
  }
  // The grades are computed, and the record written, from the buffer: the card's record goes
  // into it here, and stays there as the card's after a refused write.
  card.put_into(pers);
  CALC_RESULTS();
  std::vector<int> lost;
  for (const LostTopic& t : records_state().subject_load.lost_topics) lost.push_back(t.code);
  put_student_slots(d, with_lost_topics_kept(slots_of_topics(topic_codes(d), topic_results(d)),
                                             student_slots(d.pers_vars, pers), lost));
  // On the disk when it returns: a result the student then sees cannot be lost.
  const bool stored = store_card_record(pers, [&] {
    return mode == kRewriteStudent ? db::PUT_RECORD(pers, position) : db::APPEND_RECORD(pers);
  });
  if (!stored) {
    if (pers.write_refused == 0) warn_and_reread(pers);
    return false;
  }
  n = pers.NOWrecL;
  note_card_read(d, read);
  return true;
}

TopicSlots stored_topic_slots() {
  Databases& d = databases();
  return student_slots(d.pers_vars, d.PERS);
}

}  // namespace app
