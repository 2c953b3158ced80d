#include "app/testing/protocol.h"

#include "platform/cp866.h"
#include "support/file_helpers.h"
#include "support/locking.h"
#include "support/numbers.h"
#include "support/runtime.h"
#include "support/strings.h"

namespace app {

std::string protocol_file_name(std::string_view data_dir, int student, int topic) {
  // The directory is put in front unchanged, so it must end with its separator. Student 12 and
  // topic 3 give "0012-03.PRT".
  return std::string(data_dir) + support::ZERO_PAD(student, 4) + "-" + support::ZERO_PAD(topic, 2) + ".PRT";
}

std::string pending_protocol_file_name(std::string_view protocol) {
  std::string name(protocol);
  if (name.size() >= 3) name.replace(name.size() - 3, 3, "NEW");
  return name;
}

namespace {

// The run of digits at the start of `s` (at least `least`) as a number up to 32767.
std::optional<int> leading_number(std::string_view& s, std::size_t least) {
  std::size_t n = 0;
  long v = 0;
  while (n < s.size() && s[n] >= '0' && s[n] <= '9') {
    v = v * 10 + (s[n] - '0');
    if (v > 32767) return std::nullopt;
    ++n;
  }
  if (n < least) return std::nullopt;
  s.remove_prefix(n);
  return static_cast<int>(v);
}

}  // namespace

std::optional<ProtocolCodes> protocol_codes(std::string_view name) { return student_topic_codes(name, "PRT"); }

std::optional<ProtocolCodes> student_topic_codes(std::string_view name, std::string_view extension) {
  const std::optional<int> student = leading_number(name, 4);
  if (!student || name.empty() || name.front() != '-') return std::nullopt;
  name.remove_prefix(1);
  const std::optional<int> topic = leading_number(name, 2);
  if (!topic || name.size() != 4 || name[0] != '.' || extension.size() != 3) return std::nullopt;
  for (std::size_t i = 1; i < 4; ++i)
    if ((name[i] & ~0x20) != extension[i - 1]) return std::nullopt;
  return ProtocolCodes{*student, *topic};
}

std::string protocol_variant_line(int variant, int n, std::string_view time_text) {
  return std::string("Вар-т "_cp) + support::LONG_STR(variant) + "; " + support::LONG_STR(n) +
         std::string(" вопр "_cp) + std::string(time_text);
}

// Each padding fixes where the next column starts: the question number after 4 characters, the
// mark after 9, the answer after 16. For k = 7, question 112 and mark "2/3" the line begins "7
// 112  2/3".
std::string protocol_question_line(int k, int question, std::string_view mark, std::string_view answer) {
  std::string s = support::LONG_STR(k);
  support::PAD_RIGHT(s, 4);
  s += support::LONG_STR(question);
  support::PAD_RIGHT(s, 9);
  s += mark;
  support::PAD_RIGHT(s, 16);
  s += answer;
  return s;
}

std::string marked_variants_text(std::span<const bool> marks) {
  std::string s;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (!marks[i]) continue;
    if (!s.empty()) s += ",";
    // Variants are numbered from 1: marks on the first and third give "1,3", and no marks give an
    // empty text.
    s += support::LONG_STR(static_cast<std::int32_t>(i + 1));
  }
  return s;
}

bool Protocol::create(std::string_view name) {
  name_ = std::string(name);
  error_ = 0;
  length_ = 0;
  if (support::TRY_REWRITE_TEXT(file_, name)) return true;
  error_ = support::runtime().last_io_error;
  return false;
}

bool Protocol::extend(std::string_view name, std::uint64_t at) {
  name_ = std::string(name);
  length_ = at;
  error_ = file_.assign_and_extend_text(name, at);
  return error_ == 0;
}

void Protocol::line(std::string_view text) {
  if (!file_.is_open() || error_ != 0) return;
  error_ = file_.write_line(text);
  if (error_ == 0) length_ += text.size() + 2;
}

void Protocol::commit() {
  if (file_.is_open() && error_ == 0) error_ = file_.handle().commit_data();
}

void Protocol::finish() {
  // Makes a second call harmless, as the first one has closed the file.
  if (!file_.is_open()) return;
  support::FLUSH(file_);
  file_.close();
}

void Protocol::erase() {
  file_.close();
  support::ERASE_QUIET(name_);
}

}  // namespace app
