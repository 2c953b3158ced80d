// The student's grades computed on the buffers: the current subject ("KAT" and its topics in
// "TMK" with his results) and the student in the "PERS" buffer (result_rules.h).
#pragma once

namespace app {

// Recomputes the passed topics, the exam, credit and final percents and texts and the final
// date of the student in the "PERS" buffer (today is the platform clock's); true when any of
// them changed. "TMK" keeps its current record.
bool CALC_RESULTS();

}  // namespace app
