// The question index on arbitrary bytes: the scan of a question file's text, the check of an
// index file, and opening a file through a given index and reading its questions. Every
// outcome is an index whose offsets lie inside the text, a warning, or a reported error;
// never a crash or a read outside the buffer.
//
// Input: two bytes giving the length of the index file's bytes, those bytes, and the rest as
// the question file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "app/testing/question_file.h"
#include "app/testing/question_index.h"
#include "app/testing/question_reader.h"
#include "app/session.h"
#include "fuzz/fuzz_kit.h"
#include "fuzz/question_fuzz_env.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "support/fatal.h"
#include "support/memory.h"
#include "support/runtime.h"

namespace {

using fuzz::require;

// Every offset of a scan lies inside the text, ascending, each question at a "#" line.
void check_scan(std::span<const char> text, std::size_t piece) {
  app::QuestionIndexBuilder b;
  for (std::size_t at = 0; at < text.size(); at += piece)
    if (!b.feed(text.subspan(at, std::min(piece, text.size() - at)))) break;
  if (!b.finish()) return;
  const app::QuestionOffsets& o = b.offsets();
  require(o.count >= 0 && o.count <= app::kMaxQuestions);
  require(o.end() <= text.size());
  std::uint32_t previous = 0;
  for (int q = 1; q <= o.count; ++q) {
    const std::uint32_t at = o.start(q);
    require(at < o.end() && (q == 1 || at > previous) && at - previous <= app::kMaxQuestionBytes);
    require(text[at] == '#' && (at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r'));
    previous = at;
  }
  require(o.end() - previous <= app::kMaxQuestionBytes);
  require(b.title().size() <= app::kTitleChars);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = fuzz::make_scratch_dir("question_index_fuzz");
  const std::uint8_t* p = data;
  std::size_t left = size;
  const std::span<const std::uint8_t> ndh = fuzz::take_part(p, left);
  const std::span<const std::uint8_t> que(p, left);
  const std::span<const char> text(reinterpret_cast<const char*>(que.data()), que.size());

  check_scan(text, 1);
  check_scan(text, 4096);
  const app::IndexCheck check =
      app::check_question_index(ndh, 0, que.size(), [&](std::uint32_t at) { return at < que.size() && que[at] == 0x1A; });
  if (check.usable) require(check.offsets.end() <= que.size());

  QuestionFuzzEnv env(dir);

  // The index file carries the question file's present stamp, so that its offsets are used
  // whenever they fit the text.
  fuzz::write_file(dir / "t.que", que);
  std::uint32_t stamp = 0;
  platform::file_time((dir / "t.que").string(), stamp);
  std::vector<std::uint8_t> stamped(ndh.begin(), ndh.end());
  for (std::size_t i = 0; i < 4 && i < stamped.size(); ++i) stamped[i] = static_cast<std::uint8_t>(stamp >> (8 * i));
  fuzz::write_file(dir / "t.ndh", stamped);
  try {
    if (app::OPEN_QUESTION_FILE(env.session.data_dir + "t", false)) {
      require(env.reader.offsets().end() <= que.size());
      for (int q = 1; q <= env.reader.question_count(); ++q) app::READ_QUESTION(q, app::ReportMode::silent);
    }
  } catch (const support::ProgramExit&) {
  }
  app::CLOSE_QUESTION_FILE();
  return 0;
}
