#include "app/records/results/topic_analysis.h"

#include <unordered_set>
#include <vector>

#include "app/databases.h"
#include "app/records/results/protocol_files.h"
#include "app/records/results/protocol_reading.h"
#include "app/records/results/question_shapes.h"
#include "app/records/students/student_filter.h"
#include "app/session.h"
#include "app/testing/protocol.h"
#include "app/testing/topic_record.h"
#include "db/cache.h"
#include "db/current_record.h"
#include "db/records.h"
#include "platform/files.h"
#include "support/strings.h"

namespace app {

TopicAnalysis analyse_topic_protocols(std::string_view data_dir, int topic, const TopicShape& file,
                                      const StudentChoice& taken) {
  TopicAnalysis a;
  std::vector<platform::DirEntry> found;
  platform::find_files(topic_protocols_mask(data_dir, topic), found);
  std::vector<AnalysedProtocol> protocols;
  protocols.reserve(found.size());
  for (const platform::DirEntry& e : found) {
    const std::optional<ProtocolCodes> codes = protocol_codes(e.name);
    if (!codes || codes->topic != topic || (taken && !taken(codes->student))) continue;
    std::optional<ProtocolRecord> p = read_protocol_file(std::string(data_dir) + e.name);
    if (!p) {
      ++a.unreadable;
      continue;
    }
    AnswerReplay replay = replay_answers(*p, file);
    protocols.push_back({std::move(*p), std::move(replay)});
  }
  a.figures = analyse_items(protocols, file);
  return a;
}

StudentChoice students_of_subject(int subject) {
  Databases& d = databases();
  std::unordered_set<int> students;
  {
    const AllStudentsScope all;
    const db::CurrentRecordScope keep(d.PERS);
    for (int j = 0; j < d.PERS.NUMRECL; ++j) {
      const std::uint16_t code = d.PERS.LISTMAP[j];
      if (db::GETALLCASH(d.PERS, code) && d.pers_vars.PCK.get(d.PERS) == subject) students.insert(code);
    }
  }
  return [students = std::move(students)](int student) { return students.contains(student); };
}

TopicAnalysis ANALYSE_TOPIC(int position, int subject) {
  Databases& d = databases();
  TopicAnalysis a;
  if (!db::GET_RECORD(d.QLS, position)) return a;
  const int code = static_cast<int>(d.QLS.HREC);
  const std::string name = support::trimmed(d.qls_vars.SN.get(d.QLS));
  const TopicShape shape = topic_shape(TopicRecord(d.QLS, d.qls_vars), d.qls_vars.SQ.get(d.QLS));
  a = analyse_topic_protocols(session().data_dir, code, shape,
                              subject == 0 ? StudentChoice{} : students_of_subject(subject));
  a.topic = name;
  if (subject != 0) a.subject = support::trimmed(subject_name(subject));
  return a;
}

}  // namespace app
