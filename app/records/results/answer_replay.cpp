#include "app/records/results/answer_replay.h"

#include "app/testing/question_draw.h"
#include "support/random_draw.h"

namespace app {

namespace {

std::vector<std::uint16_t> file_order(int variants) {
  std::vector<std::uint16_t> order;
  for (int v = 1; v <= variants; ++v) order.push_back(static_cast<std::uint16_t>(v));
  return order;
}

// A choice answer's positions all among the question's variants; a typed one is taken as it is.
bool answer_fits(const ProtocolQuestion& line, const QuestionShape& shape) {
  if (shape.variants < 2) return true;
  const std::optional<std::vector<int>> positions = parse_marked_positions(line.answer);
  if (!positions) return false;
  for (const int p : *positions)
    if (p > shape.variants) return false;
  return true;
}

}  // namespace

AnswerReplay replay_answers(const ProtocolRecord& protocol, const TopicShape& file) {
  AnswerReplay r;
  const std::vector<ProtocolQuestion>& lines = protocol.questions;
  r.questions.resize(lines.size());
  const int n = protocol.n;
  if (n < 1 || n > file.range || file.range > static_cast<int>(file.questions.size()) ||
      protocol.variant < 0 || protocol.variant > 255) {
    r.fit = lines.empty() ? ReplayFit::whole : ReplayFit::none;
    return r;
  }
  support::RandomGenerator gen;
  const auto variant = static_cast<std::uint8_t>(protocol.variant);
  const QuestionDraw draw = variant_draw(variant, n, file.range, gen);
  std::size_t at = 0;  // the next line of the protocol
  for (int k = 1; k <= n && at < lines.size(); ++k) {
    const ProtocolQuestion& line = lines[at];
    const int q = draw.order[static_cast<std::size_t>(k - 1)];
    const QuestionShape& shape = file.questions[static_cast<std::size_t>(q - 1)];
    // A line that is not this place's, or a question the test would have passed over (while a
    // later line shows the test went on), are another file's draw.
    if (line.k != k) {
      if (shape.readable || line.k < k) break;
      continue;
    }
    if (line.question != q || !shape.readable) break;
    const std::vector<std::uint16_t> order = variant != 0
                                                 ? support::NRS(static_cast<std::uint16_t>(shape.variants),
                                                                static_cast<std::uint16_t>(shape.variants), gen)
                                                 : file_order(shape.variants);
    if (!answer_fits(line, shape)) break;
    r.questions[at++].file_variant = order;
  }
  r.mapped = static_cast<int>(at);
  r.fit = at == lines.size() ? ReplayFit::whole : at > 0 ? ReplayFit::partial : ReplayFit::none;
  return r;
}

std::vector<int> marked_file_variants(const ProtocolQuestion& line, const ReplayedQuestion& replayed) {
  std::vector<int> marked;
  if (!replayed.mapped()) return marked;
  const std::optional<std::vector<int>> positions = parse_marked_positions(line.answer);
  if (!positions) return marked;
  for (const int p : *positions) {
    if (p > static_cast<int>(replayed.file_variant.size())) return {};
    marked.push_back(replayed.file_variant[static_cast<std::size_t>(p - 1)]);
  }
  return marked;
}

}  // namespace app
