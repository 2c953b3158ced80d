#include "app/records/results/sheet_data.h"

#include <utility>

#include "app/databases.h"
#include "app/records/students/students.h"
#include "app/records/subjects/subject_load.h"
#include "db/current_record.h"
#include "db/records.h"
#include "support/dates.h"
#include "support/strings.h"
#include "ui/boxes.h"

namespace app {
namespace {

// The subject with this code made current; its head, its topics (named from QLS through
// TMK's codifier) and its named credits.
SheetSubject read_subject(int code) {
  Databases& d = databases();
  load_subject_by_code(static_cast<std::uint32_t>(code));
  const KatVars& k = d.kat_vars;
  SheetSubject s{k.KN.get(d.KAT), k.KKURS.get(d.KAT), k.KGR.get(d.KAT), k.KSPEC.get(d.KAT), k.KEXAM.get(d.KAT),
                 {}, {}};
  const db::CurrentRecordScope keep_topic(d.TMK);
  const db::CurrentRecordScope keep_qls(d.QLS);
  for (int i = 1; i <= d.TMK.NUMRECL && db::GET_RECORD(d.TMK, i); ++i)
    s.topics.push_back({d.tmk_vars.MKC.get(d.TMK), support::trimmed(d.qls_vars.SN.get(d.QLS))});
  for (int j = 0; j < kCreditSlots; ++j)
    if (credit_named(j)) s.credits.push_back({j, support::trimmed(k.KZN[static_cast<std::size_t>(j)].get(d.KAT))});
  return s;
}

std::vector<SheetStudent> read_students(const SheetSubject& subject) {
  Databases& d = databases();
  db::DBFILE& pers = d.PERS;
  const PersVars& v = d.pers_vars;
  const db::CurrentRecordScope keep(pers);
  std::vector<int> codes;
  for (const SheetTopic& t : subject.topics) codes.push_back(t.code);
  std::vector<SheetStudent> students;
  const int count = pers.filtered_count();
  students.reserve(static_cast<std::size_t>(count));
  for (int j = 1; j <= count; ++j) {
    if (!db::GET_RECORD(pers, j)) break;
    SheetStudent s;
    s.position = j;
    s.surname = v.P3.get(pers);
    s.first_name = v.P4.get(pers);
    s.patronymic = v.P5.get(pers);
    s.exam = v.B.get(pers);
    s.credit = v.D.get(pers);
    s.final_grade = v.F.get(pers);
    s.exam_percent = static_cast<std::uint8_t>(v.PE.get(pers));
    s.credit_percent = static_cast<std::uint8_t>(v.PZP.get(pers));
    s.final_percent = static_cast<std::uint8_t>(v.PI.get(pers));
    s.final_date = v.PDT.get(pers);
    s.topics = results_by_topic(codes, stored_topic_slots());
    for (const SheetCredit& c : subject.credits)
      s.credit_scores.push_back(static_cast<std::uint8_t>(v.PZ[static_cast<std::size_t>(c.slot)].get(pers)));
    students.push_back(std::move(s));
  }
  return students;
}

}  // namespace

SheetData read_sheet_data(int subject_code) {
  Databases& d = databases();
  SheetData data;
  data.institution = d.serv_vars.VNAZV.get(d.SERV);
  data.subject = read_subject(subject_code);
  data.students = read_students(data.subject);
  return data;
}

SheetOptions sheet_options(std::string_view ungraded_question) {
  Databases& d = databases();
  SheetOptions options;
  options.date_from = d.serv_vars.VSD1.get(d.SERV);
  options.date_to = d.serv_vars.VSD2.get(d.SERV);
  if (options.date_from == 0 && options.date_to == 0) {
    options.print_ungraded = ui::ASK_YES_NO(ungraded_question, true);
    options.today_in_words = support::TODAY_TEXT();
  }
  return options;
}

}  // namespace app
