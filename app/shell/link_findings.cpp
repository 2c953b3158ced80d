#include "app/shell/link_findings.h"

#include <algorithm>
#include <map>

#include "app/testing/grades.h"
#include "app/testing/protocol.h"
#include "platform/cp866.h"
#include "support/numbers.h"

namespace app {
namespace {

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

std::string number(long n) { return support::LONG_STR(static_cast<std::int32_t>(n)); }

// The subjects' names (quoted) and the codes they name, for one finding over many subjects.
struct SubjectsAndCodes {
  std::vector<std::string> subjects;
  std::set<std::uint32_t> codes;
  bool empty() const { return subjects.empty(); }
  std::string codes_text() const {
    const std::vector<std::uint32_t> list(codes.begin(), codes.end());
    return numbers_text(list);
  }
};

void add_subject_findings(const DataOnDisk& d, Findings& out) {
  SubjectsAndCodes too_many, lost, deleted;
  for (const SubjectOnDisk& s : d.subjects) {
    if (s.topic_count > kMaxSubjectTopics || s.topic_count < 0) {
      too_many.subjects.push_back(quoted(s.name) + std::string(" ("_cp) + number(s.topic_count) + ")");
      continue;
    }
    if (!d.topics_read) continue;
    bool any_lost = false, any_deleted = false;
    for (int i = 0; i < s.topic_count; ++i) {
      const int code = s.topics[static_cast<std::size_t>(i)];
      if (d.live_topics.count(code)) continue;
      const bool was_deleted = d.deleted_topics.count(code) != 0;
      (was_deleted ? deleted : lost).codes.insert(static_cast<std::uint32_t>(code));
      (was_deleted ? any_deleted : any_lost) = true;
    }
    if (any_lost) lost.subjects.push_back(quoted(s.name));
    if (any_deleted) deleted.subjects.push_back(quoted(s.name));
  }
  const std::string kat = "KAT.DAT";
  if (!too_many.empty())
    out.push_back({kat,
                   std::string("у предметов "_cp) + names_text(too_many.subjects) +
                       std::string(" записано больше 10 тем: программа их не открывает"_cp),
                   std::string("восстановите файл из резервной копии"_cp)});
  if (!lost.empty())
    out.push_back({kat,
                   std::string("у предметов "_cp) + names_text(lost.subjects) +
                       std::string(" есть темы, которых нет в QLS.DAT (коды "_cp) + lost.codes_text() +
                       std::string("): они не показываются, но остаются за предметами"_cp),
                   std::string("восстановите QLS.DAT из резервной копии"_cp)});
  if (!deleted.empty())
    out.push_back({kat,
                   std::string("у предметов "_cp) + names_text(deleted.subjects) +
                       std::string(" остались удалённые темы (коды "_cp) + deleted.codes_text() + ")",
                   std::string("откройте карточку каждого из этих предметов в списке предметов: удалённые "
                               "темы будут сняты с него"_cp)});
}

void add_student_findings(const DataOnDisk& d, Findings& out) {
  if (!d.subjects_read) return;
  std::set<int> live_subjects;
  for (const SubjectOnDisk& s : d.subjects) live_subjects.insert(static_cast<int>(s.code));
  std::vector<std::string> names;
  std::vector<std::uint32_t> records;
  for (const StudentOnDisk& st : d.students) {
    if (live_subjects.count(st.subject)) continue;
    names.push_back(st.name);
    records.push_back(st.code);
  }
  if (names.empty()) return;
  out.push_back({"PERS.DAT",
                 std::string("у студентов "_cp) + names_text(names) + std::string(" (записи "_cp) +
                     numbers_text(records) + std::string(") нет их предмета в KAT.DAT"_cp),
                 std::string("восстановите KAT.DAT из резервной копии или выберите этим студентам предмет в "
                             "их карточках (F4)"_cp)});
}

}  // namespace

Findings link_findings(const DataOnDisk& data) {
  Findings out;
  add_subject_findings(data, out);
  add_student_findings(data, out);
  return out;
}

Findings protocol_findings(const DataOnDisk& d, const std::vector<std::string>& protocol_files) {
  Findings out;
  if (!d.students_read) return out;
  std::map<int, const StudentOnDisk*> students;
  for (const StudentOnDisk& s : d.students) students[static_cast<int>(s.code)] = &s;
  std::map<int, const SubjectOnDisk*> subjects;
  for (const SubjectOnDisk& s : d.subjects) subjects[static_cast<int>(s.code)] = &s;
  std::vector<std::string> orphans, foreign;
  for (const std::string& file : protocol_files) {
    const std::optional<ProtocolCodes> codes = protocol_codes(file);
    if (!codes) continue;
    const auto student = students.find(codes->student);
    if (student == students.end()) {
      orphans.push_back(file);
      continue;
    }
    // A student without his subject is the students' finding.
    const auto subject = subjects.find(student->second->subject);
    if (!d.subjects_read || subject == subjects.end()) continue;
    const SubjectOnDisk& s = *subject->second;
    const int count = std::clamp(s.topic_count, 0, kMaxSubjectTopics);
    if (std::find(s.topics.begin(), s.topics.begin() + count, codes->topic) == s.topics.begin() + count &&
        std::find(student->second->result_topics.begin(), student->second->result_topics.end(),
                  codes->topic) == student->second->result_topics.end())
      foreign.push_back(file);
  }
  if (!orphans.empty())
    out.push_back(
        {"*.PRT",
         std::string("протоколы "_cp) + names_text(orphans) + std::string(": их студентов нет в PERS.DAT"_cp),
         std::string("если эти студенты удалены, удалите их протоколы; если повреждён PERS.DAT, "
                     "восстановите его из резервной копии"_cp)});
  if (!foreign.empty())
    out.push_back(
        {"*.PRT",
         std::string("протоколы "_cp) + names_text(foreign) +
             std::string(": их темы нет ни среди тем предмета студента, ни среди его результатов"_cp),
         std::string("если результат по теме аннулирован или тема снята с предмета, протокол можно удалить; "
                     "если повреждён KAT.DAT или PERS.DAT, восстановите его из резервной копии"_cp)});
  return out;
}

Findings grade_findings(const DataOnDisk& d) {
  Findings out;
  if (!d.grades_read) return out;
  const std::string oc = "OC.DAT";
  const std::string in_menu = std::string("исправьте оценки в пункте \"Оценки\" главного меню"_cp);
  if (d.grades.empty()) {
    if (d.grades_damaged)
      out.push_back({oc,
                     std::string("из таблицы оценок не прочитано ни одной оценки: стандартная шкала не "
                                 "поставлена на её место, и оценки не выставляются"_cp),
                     std::string("восстановите файл из резервной копии или задайте оценки заново в пункте "
                                 "\"Оценки\" главного меню (F7 - стандартная шкала)"_cp)});
    return out;
  }
  if (d.grades.size() > static_cast<std::size_t>(kMaxGrades))
    out.push_back({oc,
                   std::string("в таблице оценок "_cp) + number(static_cast<long>(d.grades.size())) +
                       std::string(" оценок, а учитываются только первые 10"_cp),
                   in_menu});
  if (const std::string fault = grade_scale_fault(d.grades); !fault.empty())
    out.push_back({oc, std::string("таблица оценок противоречива: "_cp) + fault, in_menu});
  return out;
}

}  // namespace app
