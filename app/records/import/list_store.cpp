#include "app/records/import/list_store.h"

#include <string>

#include "app/databases.h"
#include "app/records/import/list_line.h"
#include "app/records/records_state.h"
#include "app/records/students/students.h"
#include "db/current_record.h"
#include "db/records.h"
#include "db/search.h"
#include "platform/cp866.h"
#include "support/heap_strings.h"
#include "support/strings.h"
#include "ui/box_text.h"
#include "ui/boxes.h"

namespace app {
namespace {

constexpr int kNameKeys = 2;  // P3 and P6 of the main index "-P3/P6/PCK/"
constexpr std::uint8_t kQuestionRow = 5;
constexpr std::uint8_t kQuestionColour = 0x4F, kChoiceColour = 0x0F;
constexpr std::uint8_t kWrite = 1, kStop = 3;

enum class Duplicate { none, write, skip, stop };

// Among the subject's students with the surname and initials of the buffer, one with the same
// first name and patronymic asks whether to write the new one all the same.
Duplicate check_duplicate(Databases& d, const PersonName& n) {
  db::DBFILE& pers = d.PERS;
  const PersVars& v = d.pers_vars;
  const db::CurrentRecordScope keep(pers);
  int first = 0, last = 0;
  db::FIND_RANGE(pers, kNameKeys, first, last);
  for (int p = first; p >= 1 && p <= last; ++p) {
    if (!db::GET_RECORD(pers, p)) continue;
    if (support::trimmed(v.P4.get(pers)) != n.first_name || support::trimmed(v.P5.get(pers)) != n.patronymic)
      continue;
    const std::string text = ui::path_in_box(n.surname + " " + n.first_name + " " + n.patronymic) +
                             std::string("/Уже есть/Записывать еще одного ?"_cp);
    switch (ui::BUTTON_BOX(kQuestionRow, kQuestionColour, kChoiceColour, "", text,
                           "Да/Нет/Прекратить чтение"_cp, kWrite)) {
      case kWrite: return Duplicate::write;
      case kStop: return Duplicate::stop;
      default: return Duplicate::skip;
    }
  }
  return Duplicate::none;
}

}  // namespace

void store_list_students(const ListFile& list, ImportTally& tally) {
  Databases& d = databases();
  db::DBFILE& pers = d.PERS;
  const PersVars& v = d.pers_vars;
  const int subject = records_state().student_view.subject;
  support::StringTable words = support::NEW_DSTR_TABLE(kListWords);
  for (std::size_t i = 0; i < list.lines.size(); ++i) {
    const ListLine& line = list.lines[i];
    if (pers.NUMRECL >= STUDENT_LIMIT()) {
      tally.student_limit = STUDENT_LIMIT();
      tally.unread_lines = static_cast<int>(list.lines.size() - i);
      tally.first_unread_line = line.number;
      break;
    }
    if (line.malformed) {
      tally.refused.push_back({line.number, LineFault::not_text, 0});
      continue;
    }
    const ParsedListLine parsed = parse_list_line(line.text, words);
    if (parsed.empty) continue;
    if (parsed.fault != LineFault::none) {
      const bool named = parsed.fault == LineFault::not_a_letter;
      tally.refused.push_back({line.number, parsed.fault, named ? parsed.character : line.first_foreign});
      continue;
    }
    const ListStudent& s = parsed.student;
    db::CLEAR_RECORD(pers);
    v.P3.put(pers, s.name.surname);
    v.P4.put(pers, s.name.first_name);
    v.P5.put(pers, s.name.patronymic);
    v.P6.put(pers, s.name.initials);
    v.PCK.put(pers, subject);
    const Duplicate duplicate = check_duplicate(d, s.name);
    if (duplicate == Duplicate::stop) break;
    if (duplicate == Duplicate::skip) continue;
    for (std::size_t j = 0; j < kCreditSlots; ++j) v.PZ[j].put(pers, s.scores[j]);
    int position = 0;
    if (!put_pers(position, kAppendStudent)) {
      ui::ERROR_BOX("put_pers");
      break;
    }
    ++tally.read;
    if (s.scores_out_of_range > 0) tally.out_of_range_lines.push_back(line.number);
    if (s.scores_not_numbers > 0) tally.not_number_lines.push_back(line.number);
  }
  support::FREE_TABLE(words);
}

}  // namespace app
