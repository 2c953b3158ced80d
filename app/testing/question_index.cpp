#include "app/testing/question_index.h"

#include "platform/cp866.h"
#include "support/error_text.h"
#include "support/fatal.h"
#include "support/file_access.h"
#include "support/numbers.h"
#include "support/strings.h"
#include "ui/sound.h"

namespace app {

bool QuestionIndexBuilder::fail(Stop why, int question) {
  stop_ = why;
  stopped_question_ = question;
  return false;
}

void QuestionIndexBuilder::start_question(std::uint32_t at) {
  const int number = offsets_.count + 1;
  spans_.push_back(at - span_start_);
  if (number > kMaxQuestions) {
    fail(Stop::too_many, number);
    return;
  }
  offsets_.at[static_cast<std::size_t>(number - 1)] = at;
  offsets_.count = number;
  span_start_ = at;
}

bool QuestionIndexBuilder::feed(std::span<const char> bytes) {
  for (const char c : bytes) {
    if (stop_ != Stop::none || ended_) return false;
    if (c == kTextEnd) {
      ended_ = true;
      return false;
    }
    // Every byte belongs to the span running now; the span check at the next "#" line, or at
    // the end, would report this one, so it is reported as soon as it is known.
    const bool lf_of_crlf = after_cr_ && c == '\n';
    after_cr_ = false;
    if (!lf_of_crlf && at_line_start_) {
      at_line_start_ = false;
      line_chars_ = 0;
      ++line_no_;
      if (c == '#') {
        start_question(pos_);
        if (stop_ != Stop::none) return false;
      }
    }
    if (pos_ + 1 - span_start_ > kMaxQuestionBytes) return fail(Stop::too_big, offsets_.count);
    ++pos_;
    if (lf_of_crlf) continue;
    if (c == '\r' || c == '\n') {
      at_line_start_ = true;
      after_cr_ = c == '\r';
    } else {
      if (line_no_ == 1 && offsets_.count == 0 && line_chars_ < kTextLineChars) title_ += c;
      ++line_chars_;
    }
  }
  return true;
}

bool QuestionIndexBuilder::finish() {
  ended_ = true;
  if (stop_ != Stop::none) return false;
  offsets_.at[static_cast<std::size_t>(offsets_.count)] = pos_;
  support::TRIM(title_);
  if (title_.size() > kTitleChars) title_.resize(kTitleChars);
  return true;
}

std::vector<std::uint8_t> encode_question_index(std::uint32_t stamp, const QuestionOffsets& offsets) {
  std::vector<std::uint8_t> out;
  out.reserve(4 * (static_cast<std::size_t>(offsets.count) + 2));
  auto put = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  put(stamp);
  for (int i = 0; i <= offsets.count; ++i) put(offsets.at[static_cast<std::size_t>(i)]);
  return out;
}

IndexCheck check_question_index(std::span<const std::uint8_t> ndh, std::uint32_t que_stamp,
                                std::uint64_t que_size,
                                const std::function<bool(std::uint32_t)>& text_ends_at) {
  IndexCheck result;
  if (ndh.size() < 8) return result;
  const std::size_t n = ndh.size() / 4 - 2;
  if (n > static_cast<std::size_t>(kMaxQuestions)) return result;
  auto word = [&ndh](std::size_t i) {
    std::uint32_t v = 0;
    for (int b = 3; b >= 0; --b) v = (v << 8) | ndh[4 * i + static_cast<std::size_t>(b)];
    return v;
  };
  if (word(0) != que_stamp) return result;
  QuestionOffsets& o = result.offsets;
  o.count = static_cast<int>(n);
  std::uint32_t previous = 0;
  for (std::size_t i = 0; i <= n; ++i) {
    const std::uint32_t at = word(i + 1);
    // Ascending (each question holds at least its "#"), and no span the buffer cannot hold.
    if ((i > 0 && at <= previous) || at - previous > kMaxQuestionBytes) return result;
    o.at[i] = at;
    previous = at;
  }
  const std::uint32_t end = o.end();
  if (end > que_size) return result;
  if (end < que_size && !text_ends_at(end)) return result;
  result.usable = true;
  return result;
}

// What is too big: "вопрос #" + its number, or the text before the first question (there is
// no question 0 for the teacher).
std::string too_big_part(int question) {
  if (question == 0) return std::string("текст перед первым вопросом"_cp);
  return std::string("вопрос #"_cp) + support::LONG_STR(question);
}

BuiltQuestionIndex BUILD_QUESTION_INDEX(std::string_view path) {
  BuiltQuestionIndex result;
  const std::string name = std::string(path) + ".que";
  support::DosFile file;
  if (!support::RESET_TEXT_OR_WARN(file, name)) return result;
  QuestionIndexBuilder builder;
  std::array<char, 4096> block;
  int error = 0;
  for (;;) {
    std::size_t done = 0;
    error = file.handle().read(block.data(), block.size(), done);
    result.bytes_read += done;
    if (error != 0 || done == 0) break;
    if (!builder.feed(std::span<const char>(block.data(), done))) break;
  }
  const bool scanned = error == 0 && builder.finish();
  // The progress click of each question: 10 Hz per byte of its span (unnamed, so silent).
  for (const std::uint32_t span : builder.spans()) ui::TONE(span * 10, 0);
  file.close();
  if (error != 0) {
    support::warning(support::ERROR_TEXT(static_cast<std::uint16_t>(error)) + " " + name);
    return result;
  }
  if (!scanned) {
    if (builder.stop() == QuestionIndexBuilder::Stop::too_big)
      support::warning(too_big_part(builder.stopped_question()) + " " + std::string("слишком велик в файле "_cp) +
                       std::string(path));
    else
      support::warning(std::string("много вопросов в файле "_cp) + std::string(path));
    return result;
  }
  result.built = true;
  result.offsets = builder.offsets();
  result.title = builder.title();
  return result;
}

std::string read_question_title(std::string_view path) {
  support::DosFile file;
  if (!support::TRY_RESET_TEXT(file, std::string(path) + ".que")) return {};
  std::string line;
  int error = 0;
  if (!file.read_line(line, kTextLineChars, error) || (!line.empty() && line[0] == '#')) return {};
  support::TRIM(line);
  if (line.size() > kTitleChars) line.resize(kTitleChars);
  return line;
}

}  // namespace app
