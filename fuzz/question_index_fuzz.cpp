// The question index on arbitrary bytes, CP866, UTF-8 or Windows-1251: the scan of a question file's text,
// the check of an index file, and opening a file through a given index and reading its
// questions. Every outcome is an index whose offsets lie inside the text, a warning, or a
// reported error; never a crash or a read outside the buffer.
//
// Input: two bytes giving the length of the index file's bytes, those bytes, and the rest as
// the question file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "app/session.h"
#include "app/testing/question_encoding.h"
#include "app/testing/question_file.h"
#include "app/testing/question_index.h"
#include "app/testing/question_reader.h"
#include "app/testing/text_encoding.h"
#include "fuzz/fuzz_kit.h"
#include "fuzz/question_fuzz_env.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "support/fatal.h"
#include "support/memory.h"
#include "support/runtime.h"

namespace {

using fuzz::require;

app::QuestionIndexBuilder scan(std::span<const char> text, std::size_t piece) {
  app::QuestionIndexBuilder b;
  for (std::size_t at = 0; at < text.size(); at += piece)
    if (!b.feed(text.subspan(at, std::min(piece, text.size() - at)))) break;
  b.finish();
  return b;
}

// The encoding of the text fed whole to the evidence: behind the byte-order mark, up to a
// Ctrl-Z.
app::TextEncoding whole_text_encoding(std::span<const char> text) {
  std::string_view t(text.data(), text.size());
  const bool bom = t.starts_with(app::kUtf8Bom);
  t = t.substr(0, t.find(app::kTextEnd));
  if (bom) t.remove_prefix(app::kUtf8Bom.size());
  app::EncodingEvidence evidence;
  evidence.feed(t);
  evidence.end();
  return evidence.decide(bom);
}

// Every offset of a scan lies inside the text, ascending, each question at a "#" line (the
// first may stand right behind the byte-order mark); each span fits the limit of the text's
// encoding, counted in the program's text; the pieces the text came in change nothing, and
// the encoding is that of the text's evidence, however far the scan got.
void check_scan(std::span<const char> text) {
  const app::QuestionIndexBuilder b = scan(text, 1);
  const app::QuestionIndexBuilder whole = scan(text, 4096);
  require(b.stop() == whole.stop() && b.stopped_question() == whole.stopped_question() &&
          b.offsets().encoding == whole.offsets().encoding);
  require(b.offsets().encoding == whole_text_encoding(text));
  for (const std::size_t piece : {std::size_t{7}, std::size_t{64}}) {
    const app::QuestionIndexBuilder cut = scan(text, piece);
    require(cut.stop() == b.stop() && cut.stopped_question() == b.stopped_question() &&
            cut.offsets().encoding == b.offsets().encoding);
  }
  if (b.stop() != app::QuestionIndexBuilder::Stop::none) return;
  require(b.title() == whole.title());
  const app::QuestionOffsets& o = b.offsets();
  require(o.count == whole.offsets().count &&
          std::equal(o.at.begin(), o.at.begin() + o.count + 1, whole.offsets().at.begin()));
  require(o.count >= 0 && o.count <= app::kMaxQuestions);
  require(o.end() <= text.size());
  const bool bom = std::string_view(text.data(), text.size()).starts_with(app::kUtf8Bom);
  const std::uint32_t most = app::max_question_file_bytes(o.encoding);
  std::uint32_t previous = 0;
  auto held_size = [&](std::uint32_t from, std::uint32_t to) {
    if (o.encoding != app::TextEncoding::utf8) return static_cast<std::size_t>(to - from);
    std::string bytes(text.data() + from, to - from);
    if (from == 0 && bom) bytes.erase(0, app::kUtf8Bom.size());
    return app::hold_utf8_question(std::span<char>(bytes.data(), bytes.size())).size;
  };
  for (int q = 1; q <= o.count; ++q) {
    const std::uint32_t at = o.start(q);
    require(at < o.end() && (q == 1 || at > previous) && at - previous <= most);
    require(held_size(previous, at) <= app::kMaxQuestionBytes);
    const bool line_start =
        at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r' || (bom && at == app::kUtf8Bom.size());
    require(text[at] == '#' && line_start);
    previous = at;
  }
  require(o.end() - previous <= most && held_size(previous, o.end()) <= app::kMaxQuestionBytes);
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

  check_scan(text);
  const app::IndexCheck check = app::check_question_index(
      ndh, 0, que.size(), [&](std::uint32_t at) { return at < que.size() && que[at] == 0x1A; });
  if (check.usable) require(check.offsets.end() <= que.size());

  QuestionFuzzEnv env(dir);

  // The index file carries the question file's present stamp, so that its offsets are used
  // whenever they fit the text.
  fuzz::write_file(dir / "t.que", que);
  std::uint32_t stamp = 0;
  platform::file_time((dir / "t.que").string(), stamp);
  std::vector<std::uint8_t> stamped(ndh.begin(), ndh.end());
  for (std::size_t i = 0; i < 4 && i < stamped.size(); ++i)
    stamped[i] = static_cast<std::uint8_t>(stamp >> (8 * i));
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
