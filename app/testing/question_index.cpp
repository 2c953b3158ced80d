#include "app/testing/question_index.h"

#include <algorithm>
#include <cstring>

#include "platform/cp866.h"
#include "support/error_text.h"
#include "support/fatal.h"
#include "support/file_access.h"
#include "support/numbers.h"
#include "support/strings.h"
#include "ui/sound.h"

namespace app {

namespace {

// The title line is kept up to 255 characters, which take at most this many bytes.
constexpr std::size_t kFirstLineBytes = kTextLineChars * kMaxUtf8CharBytes;

// The title kept of the first line's bytes: 255 characters of it, trimmed, up to 79.
std::string title_of(std::string_view first_line, TextEncoding encoding) {
  std::string title(first_line);
  if (encoding != TextEncoding::cp866) {
    HeldQuestion held = hold_question(encoding, std::span<char>(title.data(), title.size()));
    title.resize(held.size);
  }
  if (title.size() > kTextLineChars) title.resize(kTextLineChars);
  support::TRIM(title);
  if (title.size() > kTitleChars) title.resize(kTitleChars);
  return title;
}

}  // namespace

std::uint32_t QuestionIndexBuilder::held() const {
  return pos_ - (has_bom_ ? static_cast<std::uint32_t>(kUtf8Bom.size()) : 0u) -
         static_cast<std::uint32_t>(chars_.continuation_bytes());
}

void QuestionIndexBuilder::check_spans() {
  const int question = offsets_.count;
  if (bytes_limit_.stop == Stop::none && pos_ - span_start_ > kMaxQuestionBytes)
    bytes_limit_ = {Stop::too_big, question};
  if (chars_limit_.stop == Stop::none && held() - held_span_start_ > kMaxQuestionBytes)
    chars_limit_ = {Stop::too_big, question};
}

void QuestionIndexBuilder::start_question(std::uint32_t at) {
  check_spans();  // the span that ends here
  const int number = offsets_.count + 1;
  spans_.push_back(at - span_start_);
  if (number > kMaxQuestions) {
    for (Limit* limit : {&bytes_limit_, &chars_limit_})
      if (limit->stop == Stop::none) *limit = {Stop::too_many, number};
    return;
  }
  offsets_.at[static_cast<std::size_t>(number - 1)] = at;
  offsets_.count = number;
  span_start_ = at;
  held_span_start_ = held();
}

void QuestionIndexBuilder::begin_line(char first) {
  at_line_start_ = false;
  ++line_no_;
  if (first == '#')
    start_question(pos_);
  else if (line_no_ == 1)
    in_first_line_ = true;
}

void QuestionIndexBuilder::weigh_bytes(const char* p, std::size_t n) {
  if (evidence_.full()) return;
  evidence_.feed(std::span<const char>(p, n));
  if (evidence_.full()) settled_ = evidence_.decide(has_bom_);
}

void QuestionIndexBuilder::weigh_ascii() {
  if (evidence_.full()) return;
  evidence_.feed_ascii();
  if (evidence_.full()) settled_ = evidence_.decide(has_bom_);
}

void QuestionIndexBuilder::control_byte(char c) {
  const bool lf_of_crlf = after_cr_ && c == '\n';
  after_cr_ = false;
  if (may_be_utf8()) chars_.feed_ascii();
  weigh_ascii();
  ++pos_;
  if (c == '\r' || c == '\n') {
    if (!lf_of_crlf) {
      at_line_start_ = true;
      after_cr_ = c == '\r';
      in_first_line_ = false;
      check_spans();
    }
  } else if (in_first_line_ && first_line_.size() < kFirstLineBytes) {
    first_line_ += c;
  }
}

void QuestionIndexBuilder::weigh(const char* p, std::size_t n) {
  const auto* end = static_cast<const char*>(std::memchr(p, kTextEnd, n));
  weigh_bytes(p, end ? static_cast<std::size_t>(end - p) : n);
  if (end || evidence_.full()) ended_ = true;
}

void QuestionIndexBuilder::scan(const char* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n && !ended_ && !stopped()) {
    const char c = p[i];
    if (c == kTextEnd) {
      ended_ = true;
      return;
    }
    if (at_line_start_ && !(after_cr_ && c == '\n')) {
      begin_line(c);
      if (stopped()) break;  // this byte and the rest are only weighed
    }
    if (static_cast<std::uint8_t>(c) < 0x20) {
      control_byte(c);
      ++i;
      continue;
    }
    after_cr_ = false;
    // The rest of the line up to the next control byte holds nothing the scan looks at but
    // its encoding and, in the first line, the title.
    const std::span<const char> rest(p + i, n - i);
    const std::size_t j = i + (may_be_utf8() ? chars_.feed_to_control(rest) : find_control_byte(rest));
    weigh_bytes(p + i, j - i);
    if (in_first_line_ && first_line_.size() < kFirstLineBytes)
      first_line_.append(p + i, std::min(j - i, kFirstLineBytes - first_line_.size()));
    pos_ += static_cast<std::uint32_t>(j - i);
    i = j;
  }
  if (!stopped()) check_spans();  // a line longer than the piece
  if (stopped() && !ended_) weigh(p + i, n - i);
}

bool QuestionIndexBuilder::feed(std::span<const char> bytes) {
  if (ended_ || finished_) return false;
  std::size_t i = 0;
  // The first bytes are held back until they show whether they are the byte-order mark;
  // when they are not, they are scanned as the text they are.
  if (!bom_settled_) {
    while (i < bytes.size() && bom_matched_ < kUtf8Bom.size() && bytes[i] == kUtf8Bom[bom_matched_]) {
      ++bom_matched_;
      ++i;
    }
    if (bom_matched_ == kUtf8Bom.size()) {
      bom_settled_ = has_bom_ = true;
      pos_ = static_cast<std::uint32_t>(kUtf8Bom.size());
    } else if (i < bytes.size()) {
      bom_settled_ = true;
      scan(kUtf8Bom.data(), bom_matched_);
    }
  }
  if (bom_settled_) scan(bytes.data() + i, bytes.size() - i);
  return !ended_;
}

bool QuestionIndexBuilder::finish() {
  if (finished_) return stop_ == Stop::none;
  finished_ = true;
  if (!bom_settled_) {
    bom_settled_ = true;
    scan(kUtf8Bom.data(), bom_matched_);
  }
  ended_ = true;
  // A sequence the end cuts is malformed, each of its bytes a character.
  chars_.end();
  evidence_.end();
  check_spans();  // the last span runs to the end
  offsets_.encoding = evidence_.decide(has_bom_);
  const Limit& limit = offsets_.encoding == TextEncoding::utf8 ? chars_limit_ : bytes_limit_;
  stop_ = limit.stop;
  stopped_question_ = limit.question;
  if (stop_ != Stop::none) return false;
  offsets_.at[static_cast<std::size_t>(offsets_.count)] = pos_;
  title_ = title_of(first_line_, offsets_.encoding);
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
  if (offsets.encoding == TextEncoding::utf8) out.push_back(kUtf8IndexMark);
  if (offsets.encoding == TextEncoding::cp1251) out.push_back(kCp1251IndexMark);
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
  if (ndh.size() % 4 == 1 && ndh.back() == kUtf8IndexMark) o.encoding = TextEncoding::utf8;
  if (ndh.size() % 4 == 1 && ndh.back() == kCp1251IndexMark) o.encoding = TextEncoding::cp1251;
  const std::uint32_t most = max_question_file_bytes(o.encoding);
  std::uint32_t previous = 0;
  for (std::size_t i = 0; i <= n; ++i) {
    const std::uint32_t at = word(i + 1);
    // Ascending (each question holds at least its "#"), and no span the buffer cannot hold.
    if ((i > 0 && at <= previous) || at - previous > most) return result;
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
      support::warning(too_big_part(builder.stopped_question()) + " " +
                       std::string("слишком велик в файле "_cp) + std::string(path));
    else
      support::warning(std::string("много вопросов в файле "_cp) + std::string(path));
    return result;
  }
  result.built = true;
  result.offsets = builder.offsets();
  result.title = builder.title();
  return result;
}

std::string read_question_title(std::string_view path, TextEncoding encoding) {
  support::DosFile file;
  if (!support::TRY_RESET_TEXT(file, std::string(path) + ".que")) return {};
  std::string line;
  int error = 0;
  if (!file.read_line(line, kUtf8Bom.size() + kFirstLineBytes, error)) return {};
  if (line.starts_with(kUtf8Bom)) line.erase(0, kUtf8Bom.size());
  if (!line.empty() && line[0] == '#') return {};
  return title_of(line, encoding);
}

}  // namespace app
