#include "app/records/results/regrade_rules.h"

#include <array>

#include "app/testing/exam_state.h"
#include "app/testing/protocol.h"

namespace app {

namespace {

Points points_of(std::span<const Outcome> outcomes) {
  Points sum;
  for (const Outcome& o : outcomes) sum += o.points();
  return sum;
}

// The test divides by the questions it was to ask, except after an early stop: by the place of
// the question it stopped after, the last one judged.
int divisor_of(const ProtocolRecord& p) {
  if (p.ending_prefix == ending_prefix(Ending::early) && !p.questions.empty()) return p.questions.back().k;
  return p.n;
}

}  // namespace

std::optional<Outcome> judge_again(const ProtocolQuestion& line, const ReplayedQuestion& replayed,
                                   const QuestionShape& question) {
  if (!replayed.mapped() || !question.readable) return std::nullopt;
  if (question.variants < 2) {
    if (typed_answer_right(line.answer, question.typed_answer)) return Outcome{Verdict::right, 0, 0};
    return Outcome{Verdict::wrong, 0, 0};
  }
  const std::optional<std::vector<int>> positions = parse_marked_positions(line.answer);
  const auto count = static_cast<std::size_t>(question.variants);
  if (!positions || replayed.file_variant.size() != count) return std::nullopt;
  std::array<bool, kMaxVariants> marks{}, correct{};
  for (const int p : *positions) {
    if (p < 1 || static_cast<std::size_t>(p) > count) return std::nullopt;
    marks[static_cast<std::size_t>(p - 1)] = true;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint16_t v = replayed.file_variant[i];
    if (v < 1 || v > count) return std::nullopt;
    correct[i] = question.correct[v];
  }
  return judge_choice(std::span<const bool>(marks.data(), count),
                      std::span<const bool>(correct.data(), count));
}

ProtocolRegrade regrade_protocol(const ProtocolRecord& protocol, const AnswerReplay& replay,
                                 const TopicShape& file) {
  ProtocolRegrade r;
  const std::vector<ProtocolQuestion>& lines = protocol.questions;
  std::vector<Outcome> old;
  old.reserve(lines.size());
  for (const ProtocolQuestion& line : lines) old.push_back(line.outcome);
  r.outcomes = old;
  r.answered = divisor_of(protocol);
  if (!protocol.result) {
    r.refusal = RegradeRefusal::no_result;
    return r;
  }
  r.old_result = *protocol.result;
  r.new_result = r.old_result;
  if (result_percent(points_of(old), r.answered) != r.old_result) {
    r.refusal = RegradeRefusal::result_disagrees;
    return r;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ProtocolQuestion& line = lines[i];
    std::optional<Outcome> now;
    if (i < replay.questions.size() && line.question >= 1 &&
        line.question <= static_cast<int>(file.questions.size()))
      now =
          judge_again(line, replay.questions[i], file.questions[static_cast<std::size_t>(line.question - 1)]);
    if (!now) {
      r.not_mapped.push_back(static_cast<int>(i));
      continue;
    }
    if (*now != line.outcome) r.changed.push_back(static_cast<int>(i));
    r.outcomes[i] = *now;
  }
  r.new_result = result_percent(points_of(r.outcomes), r.answered);
  return r;
}

std::vector<std::string> regraded_lines(std::span<const std::string> lines, const ProtocolRecord& protocol,
                                        const ProtocolRegrade& regrade) {
  std::vector<std::string> out(lines.begin(), lines.end());
  for (const int i : regrade.changed) {
    const ProtocolQuestion& q = protocol.questions[static_cast<std::size_t>(i)];
    if (q.line < 0 || q.line >= static_cast<int>(out.size())) continue;
    out[static_cast<std::size_t>(q.line)] = protocol_question_line(
        q.k, q.question, regrade.outcomes[static_cast<std::size_t>(i)].mark(), q.answer);
  }
  if (protocol.result_line >= 0 && protocol.result_line < static_cast<int>(out.size()))
    out[static_cast<std::size_t>(protocol.result_line)] =
        protocol.ending_prefix + result_text(regrade.new_result);
  return out;
}

}  // namespace app
