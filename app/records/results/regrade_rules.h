// A protocol judged again against its question file as it stands now, when a key was mended
// after the tests: each answer the replay maps back to the file's variants (answer_replay.h)
// is judged by the test's own rules (scoring.h), the rest keep the outcome they were given.
// The result is computed over the same divisor as the test's: the questions it was to ask,
// or, after an early stop, the place of the question it stopped at. Pure.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/records/results/answer_replay.h"
#include "app/records/results/protocol_reading.h"
#include "app/testing/scoring.h"

namespace app {

// Why a protocol is not judged again at all.
enum class RegradeRefusal : std::uint8_t {
  none,
  no_result,         // no result line: the test did not end
  result_disagrees,  // the result line is not the per cent its lines give
};

struct ProtocolRegrade {
  RegradeRefusal refusal = RegradeRefusal::none;
  std::vector<Outcome> outcomes;  // one per question line: the new outcome (the old one if not mapped)
  std::vector<int> changed;       // the indices of the lines whose outcome changed
  std::vector<int> not_mapped;    // the indices of the lines left as they were judged
  int answered = 0;               // the divisor of the result
  int old_result = 0, new_result = 0;
  bool changes() const { return refusal == RegradeRefusal::none && !changed.empty(); }
};

// The outcome of a mapped answer against the file's question: a choice's marked positions,
// through the replayed order, against its correct variants (judge_choice in display order); a
// typed answer against its correct answer. Nothing when the answer is not one of the question's.
std::optional<Outcome> judge_again(const ProtocolQuestion& line, const ReplayedQuestion& replayed,
                                   const QuestionShape& question);

ProtocolRegrade regrade_protocol(const ProtocolRecord& protocol, const AnswerReplay& replay,
                                 const TopicShape& file);

// The protocol's lines with the regrade in them: each changed question line written again with
// its new mark (protocol_question_line), the result line with the new per cent after the same
// ending prefix; every other line as it was.
std::vector<std::string> regraded_lines(std::span<const std::string> lines, const ProtocolRecord& protocol,
                                        const ProtocolRegrade& regrade);

}  // namespace app
