// The item analysis of one topic as its screen, its printout and its table take it: the
// topic's protocols found in the data directory, read, kept to one subject's students when
// one is chosen, replayed on the topic's question file as it stands, and analysed
// (item_analysis.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/records/results/answer_replay.h"
#include "app/records/results/item_analysis.h"

namespace app {

struct TopicAnalysis {
  std::string topic;    // the topic's name
  std::string subject;  // the chosen subject's name; empty: every student
  int unreadable = 0;   // protocol files that could not be read, or are not protocols
  TopicFigures figures;
};

// Whether the protocol of the student of this code is taken.
using StudentChoice = std::function<bool(int student)>;

// The analysis of the protocols (topic_protocols_mask) of the topic of this code, of the
// students `taken` accepts (every student when it is empty), on the file's shape.
TopicAnalysis analyse_topic_protocols(std::string_view data_dir, int topic, const TopicShape& file,
                                      const StudentChoice& taken);

// The students of the subject of this code (PERS's cached subject): a choice for the analysis,
// read once; PERS's view and current record are kept.
StudentChoice students_of_subject(int subject);

// The analysis of the topic at QLS's list position `position`, of the subject's students
// (0: every student): the topic's question file read for its shape (its warnings when it
// cannot be opened), the names filled in.
TopicAnalysis ANALYSE_TOPIC(int position, int subject);

}  // namespace app
