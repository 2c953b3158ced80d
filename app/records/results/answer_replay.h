// The answers of a protocol mapped back to the question file: a test shows each question's
// variants in an order drawn from the generator its variant seeds (app/testing/question_draw.h),
// so replaying the draw on the file as it stands now gives, for each question asked, which of
// the file's variants stood at each display position. The test draws from the questions
// 1..range (the topic's count, at most the file's) and shuffles only the questions it could
// read, so a protocol of another version of the file (questions added, removed or renumbered)
// replays only as far as it is seen to agree with the file: each line's question number must be
// the one drawn for its place, the question must be one the test asks now, and a choice's marked
// positions must be among its variants. From the first disagreement on nothing is mapped, since
// the generator's sequence can no longer be trusted.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/records/results/protocol_reading.h"
#include "app/testing/question_index.h"

namespace app {

// What the replay needs of one question of the file.
struct QuestionShape {
  bool readable = false;  // read without an error: a test asks it (and shuffles it)
  int variants = 0;       // below 2: a typed question
  std::array<bool, kMaxVariants + 1> correct{};  // 1..variants, in file order
  std::string typed_answer;  // a typed question's correct answer, as it is judged (correct_typed_answer)
};

struct TopicShape {
  int range = 0;  // the questions a test draws from: 1..range
  std::vector<QuestionShape> questions;  // questions[q - 1] is question q; at least range of them
};

struct ReplayedQuestion {
  // Display position i shows the file's variant file_variant[i - 1]; empty when not mapped.
  std::vector<std::uint16_t> file_variant;
  bool mapped() const { return !file_variant.empty(); }
};

enum class ReplayFit : std::uint8_t { whole, partial, none };

struct AnswerReplay {
  std::vector<ReplayedQuestion> questions;  // one per question line of the protocol, in its order
  int mapped = 0;                           // of them, mapped: always the first ones
  ReplayFit fit = ReplayFit::none;
};

// The replay of the protocol's draw on the file; every line unmapped when the draw cannot be
// made (n outside 1..range, a shape with fewer questions than its range).
AnswerReplay replay_answers(const ProtocolRecord& protocol, const TopicShape& file);

// The file's variants that a choice answer marked, through its replayed order; empty when the
// question is not mapped or the answer is not one of its positions.
std::vector<int> marked_file_variants(const ProtocolQuestion& line, const ReplayedQuestion& replayed);

}  // namespace app
