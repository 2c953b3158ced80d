// The records room's state for a run: the students' view, the subject last loaded, the
// student record as the card read it and the deletions under way. One RecordsState is created
// with the program's state (app/shell/program_state.h) and installed for its lifetime; the
// room's code reaches it through records_state().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/record_image.h"
#include "platform/installed.h"

namespace app {

// The students' view for the run: the subject selected as the filter (0 = all subjects), its
// caption ('"' + name + '" :' + topics + " тем", empty without a filter) and the sort order
// of the list (0 by name, 1 by subject, 2 by final grade).
struct StudentView {
  int subject = 0;
  std::string caption;
  int order = 0;
};

// A topic slot of a subject whose topic the topics file does not hold although nobody
// deleted it (a damaged or cut QLS.DAT): its code, weight and question count as stored.
struct LostTopic {
  int code = 0;
  int weight = 0;
  int questions = 0;
};

// The subject last loaded into KAT and TMK: whether a table of its card reported a change
// since, and its part weights as they were loaded. A save of an existing subject asks for
// the recalculation when either tells of a change. Its lost topics are left out of TMK, and
// kept in every store of the subject and of its students' results, so that they come back
// when the topics file is mended.
struct SubjectLoad {
  bool changed = false;
  int exam_weight = 1;
  int credit_weight = 1;
  std::vector<LostTopic> lost_topics;
};

// The student record as a card read it under its lock (GET_PERS kLoadStudent) or last stored
// it: its physical number and its image (empty for a new student). A store compares the file's
// record with the image to tell what another workstation wrote meanwhile.
struct CardRead {
  std::uint32_t record = 0;
  db::RecordImage image;
};

struct RecordsState {
  StudentView student_view;
  SubjectLoad subject_load;
  // The read of GET_PERS and put_pers called without one of their own (the recalculation, the
  // import, a program that stores students as a card does); an open student card keeps its own.
  CardRead card_read;
  // Deletions marked as under way (PendingDeletion) and not ended: one within another is
  // covered by the outer one's mark.
  int deletions_marked = 0;
};

// The installed records state; using it with none installed is a programming error.
RecordsState& records_state();

}  // namespace app
