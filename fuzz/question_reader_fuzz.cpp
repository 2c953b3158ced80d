// Reading a question from arbitrary bytes, CP866, UTF-8 or Windows-1251: the conversion of a
// UTF-8 or Windows-1251 question, the split into display lines and variants, the shuffle, and a whole file
// opened, indexed and read in every report mode. The layout always keeps its limits; nothing crashes or reads
// outside its buffer.
//
// Input: the first byte's low bit sets proof-reading, the next its shuffle seed; the rest is
// the question (and the question file).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "app/session.h"
#include "app/testing/question_encoding.h"
#include "app/testing/question_file.h"
#include "app/testing/question_index.h"
#include "app/testing/question_reader.h"
#include "fuzz/fuzz_kit.h"
#include "fuzz/question_fuzz_env.h"
#include "platform/platform.h"
#include "support/fatal.h"
#include "support/memory.h"
#include "support/runtime.h"

namespace {

using fuzz::require;

void check_layout(const app::QuestionLayout& q) {
  require(q.lines.size() <= static_cast<std::size_t>(app::kMaxQuestionLines));
  require(q.variants >= 0 && q.variants <= app::kMaxVariants);
  for (const auto& l : q.lines) require(l.size() <= app::kLineShown);
  require(q.variant_start[0] == 1);
  // Each variant holds at least its own line, and they follow the text in order.
  for (int v = 1; v <= q.variants; ++v)
    require(q.variant_start[static_cast<std::size_t>(v)] > q.variant_start[static_cast<std::size_t>(v) - 1] &&
            q.variant_start[static_cast<std::size_t>(v)] < q.variant_start[static_cast<std::size_t>(v) + 1]);
  require(q.variant_start[static_cast<std::size_t>(q.variants) + 1] == static_cast<int>(q.lines.size()) + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = fuzz::make_scratch_dir("question_reader_fuzz");
  if (size < 2) return 0;
  const bool proof = (data[0] & 1) != 0;
  const std::uint8_t seed = data[1];
  const std::span<const char> bytes(reinterpret_cast<const char*>(data + 2), size - 2);

  check_layout(
      app::split_question(bytes.first(std::min<std::size_t>(bytes.size(), app::kMaxQuestionBytes)), proof));
  // The question as UTF-8: held in place, never longer, and a question the split can take.
  std::string utf8(bytes.data(), std::min<std::size_t>(
                                     bytes.size(), app::max_question_file_bytes(app::TextEncoding::utf8)));
  const app::HeldQuestion held = app::hold_utf8_question(std::span<char>(utf8.data(), utf8.size()));
  require(held.size <= utf8.size() && (held.foreign_line == 0) == (held.foreign_char == 0));
  check_layout(app::split_question(std::span<const char>(utf8.data(), held.size), proof));
  // As Windows-1251: byte for byte, ASCII (the line ends among it) as it was.
  std::string cp1251(bytes.data(), std::min<std::size_t>(bytes.size(), app::kMaxQuestionBytes));
  const app::HeldQuestion held_1251 =
      app::hold_cp1251_question(std::span<char>(cp1251.data(), cp1251.size()));
  require(held_1251.size == cp1251.size() && (held_1251.foreign_line == 0) == (held_1251.foreign_char == 0));
  for (std::size_t i = 0; i < cp1251.size(); ++i) {
    const auto from = static_cast<std::uint8_t>(bytes[i]), to = static_cast<std::uint8_t>(cp1251[i]);
    require(from < 0x80 ? to == from : to >= 0x80 || to == '?');
  }
  check_layout(app::split_question(std::span<const char>(cp1251.data(), held_1251.size), proof));

  QuestionFuzzEnv env(dir);
  env.runtime.random.seed(seed);
  env.reader.set_proof_reading(proof);

  fuzz::write_file(dir / "t.que", std::span<const std::uint8_t>(data + 2, size - 2));
  try {
    if (app::OPEN_QUESTION_FILE(env.session.data_dir + "t", false)) {
      for (int q = 1; q <= env.reader.question_count(); ++q) {
        for (const auto mode :
             {app::ReportMode::silent, app::ReportMode::warning, app::ReportMode::listing}) {
          const bool ok = app::READ_QUESTION_SHUFFLED(q, true, mode);
          const app::QuestionLayout& read = env.reader.layout();
          require(read.line_count() <= app::kMaxQuestionLines && read.variants <= app::kMaxVariants);
          require(read.variant_start[static_cast<std::size_t>(read.variants) + 1] == read.line_count() + 1);
          if (ok) require(read.correct_count >= 1);
        }
      }
    }
  } catch (const support::ProgramExit&) {
  }
  app::CLOSE_QUESTION_FILE();
  return 0;
}
