#include "app/records/subjects/topic_deletion.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/databases.h"
#include "app/elsewhere.h"
#include "app/records/records_state.h"
#include "app/records/results/protocol_files.h"
#include "app/records/results/student_results.h"
#include "app/records/students/list_position.h"
#include "app/records/students/student_filter.h"
#include "app/records/students/student_lock_wait.h"
#include "app/records/students/students.h"
#include "app/records/subjects/subject_topics.h"
#include "app/session.h"
#include "app/workstation_flags.h"
#include "db/cache.h"
#include "db/current_record.h"
#include "db/records.h"
#include "platform/cp866.h"
#include "support/strings.h"
#include "ui/boxes.h"

namespace app {

namespace {

// Slots keep a topic's code in 8 bits.
bool names_topic(int slot_code, int code) { return slot_code != 0 && (slot_code & 0xFF) == (code & 0xFF); }

// The topic's question file name, from the cached record.
std::string question_file_of(Databases& d, int code) {
  const db::CurrentRecordScope keep(d.QLS);
  if (code <= 0 || static_cast<std::uint32_t>(code) > d.QLS.NRL ||
      !db::GETALLCASH(d.QLS, static_cast<std::uint32_t>(code)))
    return {};
  return support::trimmed(d.qls_vars.SFN.get(d.QLS));
}

// The subject in the KAT buffer without the topic: the slots after it move up, the last one
// freed. False when the subject did not have it.
bool drop_from_subject(Databases& d, int code) {
  const KatVars& k = d.kat_vars;
  const int count = std::min(k.KKT.get(d.KAT), kMaxSubjectTopics);
  std::vector<AssignedTopic> kept;
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
    if (!names_topic(k.KTC[i].get(d.KAT), code))
      kept.push_back({k.KTC[i].get(d.KAT), k.KTH[i].get(d.KAT), k.KTQ[i].get(d.KAT)});
  if (static_cast<int>(kept.size()) == count) return false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    const AssignedTopic t = i < kept.size() ? kept[i] : AssignedTopic{};
    k.KTC[i].put(d.KAT, t.code);
    k.KTH[i].put(d.KAT, t.weight);
    k.KTQ[i].put(d.KAT, t.questions);
  }
  k.KKT.put(d.KAT, static_cast<int>(kept.size()));
  return true;
}

// Every subject without the topic; the codes of those that had it. False when a subject
// could not be written (its warning shown).
bool drop_from_subjects(Databases& d, int code, std::set<int>& had_it) {
  db::DBFILE& kat = d.KAT;
  const std::vector<std::uint16_t> subjects(kat.LISTMAP, kat.LISTMAP + kat.NUMRECL);
  for (const std::uint16_t subject : subjects) {
    const int position = list_position(kat, subject);
    if (position == 0 || !db::GET_RECORD(kat, position)) continue;
    if (!drop_from_subject(d, code)) continue;
    if (!db::PUT_RECORD(kat, position)) {
      warn_and_reread(kat);
      return false;
    }
    had_it.insert(subject);
  }
  return true;
}

// The student in the PERS buffer without result slots for the topic; true when he had one.
bool drop_student_slots(Databases& d, int code) {
  const PersVars& v = d.pers_vars;
  bool had = false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxSubjectTopics); ++i) {
    if (!names_topic(v.PTC[i].get(d.PERS), code)) continue;
    v.PTC[i].put(d.PERS, 0);
    v.PTR[i].put(d.PERS, 0);
    v.PTD[i].put(d.PERS, 0);
    had = true;
  }
  return had;
}

bool holds_slot(Databases& d, int code) {
  const PersVars& v = d.pers_vars;
  for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxSubjectTopics); ++i)
    if (names_topic(v.PTC[i].get(d.PERS), code)) return true;
  return false;
}

enum class StudentDone { done, skipped, gave_up, refused };

// The student of this record, when the topic concerns him: locked (waited for), read afresh,
// his slots for it emptied, his grades computed with his subject as it is now, written.
StudentDone release_student(Databases& d, std::uint16_t record, int code, const std::set<int>& subjects) {
  db::DBFILE& pers = d.PERS;
  int position = list_position(pers, record);
  if (position == 0 || !db::GET_RECORD(pers, position)) return StudentDone::skipped;
  if (subjects.count(d.pers_vars.PCK.get(pers)) == 0 && !holds_slot(d, code)) return StudentDone::skipped;
  if (!lock_student_waiting(position)) return StudentDone::gave_up;
  // Read under the lock: what his station stored while he was waited for counts.
  position = list_position(pers, record);
  bool written = false;
  if (position != 0 && db::GET_RECORD(pers, position)) {
    const bool dropped = drop_student_slots(d, code);
    if (GET_PERS(position, kKeptStudent)) {
      const bool regraded = CALC_RESULTS();
      written = !(dropped || regraded) || db::PUT_RECORD(pers, position);
    }
  }
  UNLOCK_STUDENT();
  if (written) return StudentDone::done;
  warn_and_reread(pers);
  return StudentDone::refused;
}

// Every student the topic concerns; false when one was not done.
bool release_students(Databases& d, int code, const std::set<int>& subjects) {
  db::DBFILE& pers = d.PERS;
  // The records as they stand now: storing a student may reorder the list under the loop.
  std::vector<std::uint16_t> students;
  students.reserve(static_cast<std::size_t>(pers.NUMRECL));
  for (int i = 0; i < pers.NUMRECL; ++i) students.push_back(pers.LISTMAP[i]);
  for (const std::uint16_t student : students) {
    StudentDone done = release_student(d, student, code, subjects);
    if (done == StudentDone::refused) done = release_student(d, student, code, subjects);  // read afresh
    if (done == StudentDone::gave_up || done == StudentDone::refused) return false;
  }
  return true;
}

}  // namespace

bool release_topic(int code) {
  Databases& d = databases();
  const std::string question_file = question_file_of(d, code);
  std::set<int> subjects;
  if (!drop_from_subjects(d, code, subjects)) return false;
  // Every student, whatever the view shows.
  const int selected = records_state().student_view.subject;
  SET_KAT_FILTER(0);
  const bool students_done = release_students(d, code, subjects);
  SET_KAT_FILTER(selected);
  if (!students_done) {
    ui::WARNING_BOX(
        "Тема исключена из предметов, но не удалена. Удалите ее снова, когда студенты освободятся."_cp);
    return false;
  }
  erase_topic_resume_states(session().data_dir, code);
  return keep_deleted_topic_protocols(session().data_dir, code, question_file);
}

}  // namespace app
