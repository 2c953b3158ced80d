#include "app/records/results/topic_regrade.h"

#include <algorithm>
#include <optional>

#include "app/databases.h"
#include "app/elsewhere.h"
#include "app/records/records_state.h"
#include "app/records/results/protocol_files.h"
#include "app/records/results/result_rules.h"
#include "app/records/results/student_results.h"
#include "app/records/students/card_store.h"
#include "app/records/students/list_position.h"
#include "app/records/students/students.h"
#include "app/testing/exam_state.h"
#include "app/testing/protocol.h"
#include "app/workstation_flags.h"
#include "db/records.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "support/error_text.h"
#include "support/file_helpers.h"
#include "support/numbers.h"

namespace app {

namespace {

// The question numbers of the protocol's lines at these indices: "5, 7".
std::string question_numbers(const ProtocolRecord& p, const std::vector<int>& lines) {
  std::string s;
  for (const int i : lines) {
    if (!s.empty()) s += ", ";
    s += support::LONG_STR(p.questions[static_cast<std::size_t>(i)].question);
  }
  return s;
}

// The protocol's file read and judged again: its case, or the note why it stays (with the
// case of its mapped lines when they change).
struct Judged {
  std::optional<RegradeCase> change;
  std::string note;
};

Judged judge_protocol(const std::string& file, int student, const TopicShape& shape) {
  Judged j;
  const std::optional<ProtocolText> text = read_protocol_text(file);
  const std::string who = support::file_name_of(file);
  if (!text) {
    j.note = who + std::string(": протокол не читается - оставлен как был"_cp);
    return j;
  }
  const std::optional<ProtocolRecord> p = parse_protocol(text->lines);
  if (!p) {
    j.note = who + std::string(": не протокол теста - оставлен как был"_cp);
    return j;
  }
  const std::string name = p->student.empty() ? who : p->student;
  if (!text->whole) {
    j.note = name + std::string(": протокол прочитан не весь - оставлен как был"_cp);
    return j;
  }
  const ProtocolRegrade r = regrade_protocol(*p, replay_answers(*p, shape), shape);
  switch (r.refusal) {
    case RegradeRefusal::no_result:
      j.note = name + std::string(": тест не окончен (нет результата) - оставлен как был"_cp);
      return j;
    case RegradeRefusal::result_disagrees:
      j.note = name + std::string(": результат не сходится с ответами - оставлен как был"_cp);
      return j;
    case RegradeRefusal::none: break;
  }
  if (!r.not_mapped.empty())
    j.note = name + std::string(": вопр. "_cp) + question_numbers(*p, r.not_mapped) +
             std::string(" не сверены с файлом - оценены как были"_cp);
  if (r.changes() && p->ending_prefix == ending_prefix(Ending::early) && r.new_result != r.old_result)
    j.note += (j.note.empty() ? name + ": " : std::string("; ")) +
              std::string("тест завершен досрочно - новый результат по заданным вопросам"_cp);
  if (r.changes()) j.change = RegradeCase{student, file, name, r, regraded_lines(text->lines, *p, r)};
  return j;
}

// The slot of the student in the "PERS" buffer holding the topic's result; -1 when none does.
int slot_of_topic(const Databases& d, int topic) {
  for (int i = 0; i < kMaxSubjectTopics; ++i) {
    const int code = d.pers_vars.PTC[static_cast<std::size_t>(i)].get(d.PERS);
    if (code != 0 && (code & 0xFF) == (topic & 0xFF)) return i;
  }
  return -1;
}

std::string joined_lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The student in the buffer given this result on the slot, his grades computed and his
// record stored; true when stored.
bool store_result(Databases& d, std::uint16_t record, int slot, int result) {
  db::DBFILE& pers = d.PERS;
  d.pers_vars.PTR[static_cast<std::size_t>(slot)].put(pers, result);
  const int position = list_position(pers, record);
  if (position == 0 || !GET_PERS(position, kKeptStudent)) return false;
  CALC_RESULTS();
  const int now = list_position(pers, record);
  if (now == 0) return false;
  if (store_card_record(pers, [&] { return db::PUT_RECORD(pers, now); })) return true;
  if (pers.write_refused == 0) warn_and_reread(pers);
  return false;
}

// A regrade stopped after its store and before its rename left the record new, the protocol
// old and the new one under its pending name: true when the pending file is that new one.
bool pending_holds(const RegradeCase& c) {
  const std::optional<ProtocolText> pending = read_protocol_text(pending_protocol_file_name(c.file));
  return pending && pending->whole && pending->lines == c.lines;
}

// The writes of a student held locked and read afresh, his protocol checked.
RegradeOutcome write_regrade(Databases& d, const RegradeCase& c, std::uint16_t record, int slot) {
  const std::string pending = pending_protocol_file_name(c.file);
  // The pending name is also where a retake writes beside the stored result (and where a
  // broken-off retake goes on from): only a regrade's own leftover may be written over.
  if (platform::file_exists(pending) && !pending_holds(c)) return {RegradeStored::retake_waiting, {}};
  if (const int e = support::write_file_whole(pending, joined_lines(c.lines)); e != 0)
    return {RegradeStored::refused, support::ERROR_TEXT(static_cast<std::uint16_t>(e))};
  const int old_result = c.regrade.old_result, new_result = c.regrade.new_result;
  if (new_result != old_result && !store_result(d, record, slot, new_result)) {
    support::ERASE_QUIET(pending);
    return {RegradeStored::refused, std::string(kCardNotStored)};
  }
  const int e = platform::replace_file(pending, c.file);
  if (e == 0) return {RegradeStored::stored, {}};
  const std::string why = support::ERROR_TEXT(static_cast<std::uint16_t>(e));
  if (new_result == old_result) {
    support::ERASE_QUIET(pending);
    return {RegradeStored::refused, why};
  }
  // The record may not hold what its protocol does not show: the old result again.
  if (store_result(d, record, slot, old_result)) {
    support::ERASE_QUIET(pending);
    return {RegradeStored::refused, why};
  }
  return {RegradeStored::torn, why};
}

RegradeOutcome finish_regrade(const RegradeCase& c) {
  const int e = platform::replace_file(pending_protocol_file_name(c.file), c.file);
  if (e == 0) return {RegradeStored::stored, {}};
  return {RegradeStored::torn, support::ERROR_TEXT(static_cast<std::uint16_t>(e))};
}

}  // namespace

RegradePlan plan_regrade(std::string_view data_dir, int topic, const TopicShape& file) {
  RegradePlan plan;
  std::vector<platform::DirEntry> found;
  platform::find_files(topic_protocols_mask(data_dir, topic), found);
  std::vector<std::pair<ProtocolCodes, std::string>> protocols;
  for (const platform::DirEntry& e : found) {
    const std::optional<ProtocolCodes> codes = protocol_codes(e.name);
    if (codes && codes->topic == topic) protocols.push_back({*codes, std::string(data_dir) + e.name});
  }
  std::sort(protocols.begin(), protocols.end(),
            [](const auto& a, const auto& b) { return a.first.student < b.first.student; });
  for (const auto& [codes, name] : protocols) {
    ++plan.protocols;
    Judged j = judge_protocol(name, codes.student, file);
    if (!j.note.empty()) plan.notes.push_back(std::move(j.note));
    if (j.change) plan.cases.push_back(std::move(*j.change));
  }
  return plan;
}

RegradeOutcome store_regrade(const RegradeCase& c, int topic, const TopicShape& file) {
  Databases& d = databases();
  db::DBFILE& pers = d.PERS;
  if (c.student < 1 || c.student > 0xFFFF) return {RegradeStored::not_listed, {}};
  const auto record = static_cast<std::uint16_t>(c.student);
  const int position = list_position(pers, record);
  if (position == 0) return {RegradeStored::not_listed, {}};
  if (!GET_PERS(position, kLoadStudent)) return {RegradeStored::held, {}};
  RegradeOutcome outcome{RegradeStored::record_differs, {}};
  // Under his lock: a retake stored meanwhile has replaced the protocol judged.
  const Judged now = judge_protocol(c.file, c.student, file);
  const int slot = slot_of_topic(d, topic);
  if (!now.change || now.change->lines != c.lines) {
    outcome.stored = RegradeStored::protocol_changed;
  } else if (slot >= 0 && records_state().subject_load.lost_topics.empty()) {
    const std::size_t s = static_cast<std::size_t>(slot);
    const int result = d.pers_vars.PTR[s].get(pers);
    const bool taken = topic_taken(static_cast<std::uint8_t>(result), d.pers_vars.PTD[s].get(pers));
    if (taken && result == c.regrade.old_result)
      outcome = write_regrade(d, c, record, slot);
    else if (taken && result == c.regrade.new_result && pending_holds(c))
      outcome = finish_regrade(c);
  }
  UNLOCK_STUDENT();
  return outcome;
}

}  // namespace app
