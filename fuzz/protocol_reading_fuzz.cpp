// A protocol file of arbitrary bytes read back into its value, and its answers replayed on a
// question file of arbitrary shape.
//
// Reading never ends the program; every question line read is one the test could write (its
// line, written again, reads back the same). The replay maps only the first lines, each to an
// order of all the variants of its question; the variants a choice marked are among them.
//
// Input: a part (2-byte length) of shape bytes, one per question (bit 7: readable, low 4 bits:
// variants; the first byte is the range), and the protocol file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "app/records/results/answer_replay.h"
#include "app/records/results/protocol_reading.h"
#include "app/testing/protocol.h"
#include "fuzz/fuzz_kit.h"
#include "platform/cp866.h"
#include "support/support_state.h"

using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = fuzz::make_scratch_dir("protocol_reading_fuzz");
  const support::SupportState support({.memory_bytes = 1 << 20});
  const std::uint8_t* p = data;
  std::size_t left = size;
  const std::span<const std::uint8_t> shape_bytes = fuzz::take_part(p, left);
  const std::filesystem::path file = dir / "0001-01.PRT";
  fuzz::write_file(file, std::span<const std::uint8_t>(p, left));

  const std::optional<app::ProtocolRecord> read = app::read_protocol_file(platform::utf8_to_cp866(file.string()));
  if (!read) return 0;
  for (const app::ProtocolQuestion& q : read->questions) {
    const std::string line = app::protocol_question_line(q.k, q.question, q.outcome.mark(), q.answer);
    const std::vector<std::string> again{"", "", std::string("Вар-т 1; 1 вопр"_cp), line};
    const std::optional<app::ProtocolRecord> back = app::parse_protocol(again);
    require(back && back->questions.size() == 1);
    require(back->questions[0].k == q.k && back->questions[0].question == q.question);
    require(back->questions[0].outcome == q.outcome && back->questions[0].answer == q.answer);
  }

  app::TopicShape shape;
  if (!shape_bytes.empty()) shape.range = shape_bytes[0];
  for (std::size_t i = 1; i < shape_bytes.size(); ++i) {
    app::QuestionShape s;
    s.readable = (shape_bytes[i] & 0x80) != 0;
    s.variants = std::min<int>(shape_bytes[i] & 0x0F, app::kMaxVariants);
    if (s.readable && s.variants == 0) s.variants = 1;  // a readable question has a variant
    for (int v = 1; v <= s.variants; ++v) s.correct[static_cast<std::size_t>(v)] = (shape_bytes[i] >> 4 & 1) != 0;
    shape.questions.push_back(s);
  }
  const app::AnswerReplay r = app::replay_answers(*read, shape);
  require(r.questions.size() == read->questions.size());
  require(r.mapped >= 0 && r.mapped <= static_cast<int>(r.questions.size()));
  for (std::size_t i = 0; i < r.questions.size(); ++i) {
    const app::ReplayedQuestion& q = r.questions[i];
    require(q.mapped() == (static_cast<int>(i) < r.mapped));
    if (!q.mapped()) continue;
    const app::QuestionShape& s = shape.questions[static_cast<std::size_t>(read->questions[i].question - 1)];
    std::vector<std::uint16_t> sorted = q.file_variant;
    std::sort(sorted.begin(), sorted.end());
    require(static_cast<int>(sorted.size()) == s.variants);
    for (std::size_t v = 0; v < sorted.size(); ++v) require(sorted[v] == v + 1);
    for (const int v : app::marked_file_variants(read->questions[i], q)) require(v >= 1 && v <= s.variants);
  }
  return 0;
}
