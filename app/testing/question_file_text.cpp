#include "app/testing/question_file_text.h"

#include <algorithm>

#include "app/testing/bank_text.h"
#include "app/testing/question_index.h"
#include "app/testing/question_reader.h"
#include "platform/cp866.h"
#include "support/numbers.h"
#include "support/strings.h"

namespace app {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

void add_line(std::string& out, std::string_view lead, std::string_view line) {
  out += lead;
  out += line;
  out += kLineEnd;
}

// A further line of a part: up to two blanks of its indent go, the rest stay.
std::string further_line(std::string_view line) {
  for (int i = 0; i < 2 && line.starts_with(' '); ++i) line.remove_prefix(1);
  return support::trimmed_right(line);
}

bool is_variant(std::string_view line) { return line.size() > 1 && (line[0] == '+' || line[0] == '-'); }

BankQuestion parts_of(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
  BankQuestion q;
  q.line = static_cast<int>(from) + 1;
  auto keep = [](std::vector<std::string>& part, std::string line) {
    if (!line.empty()) part.push_back(std::move(line));
  };
  keep(q.text, support::trimmed(std::string_view(lines[from]).substr(1)));
  for (std::size_t i = from + 1; i < to; ++i) {
    const std::string_view line = std::string_view(lines[i]).substr(0, kLineKept);
    if (is_variant(line)) {
      q.variants.push_back({line[0] == '+', {}});
      keep(q.variants.back().lines, support::trimmed(line.substr(1)));
    } else if (!q.variants.empty()) {
      keep(q.variants.back().lines, further_line(line));
    } else {
      keep(q.text, further_line(line));
    }
  }
  return q;
}

}  // namespace

std::string question_text(const BankQuestion& q) {
  std::string out;
  for (std::size_t i = 0; i < q.text.size(); ++i) add_line(out, i == 0 ? "# " : "  ", q.text[i]);
  for (const BankVariant& v : q.variants)
    for (std::size_t i = 0; i < v.lines.size(); ++i) add_line(out, i > 0 ? "  " : v.correct ? "+ " : "- ", v.lines[i]);
  return out;
}

std::string question_file_text(std::string_view title, const std::vector<BankQuestion>& questions) {
  std::string out;
  while (title.starts_with('#') || title.starts_with(' ')) title.remove_prefix(1);
  const std::string kept = support::trimmed(title.substr(0, kTitleChars));
  if (!kept.empty()) add_line(out, "", kept);
  for (const BankQuestion& q : questions) out += question_text(q);
  return out;
}

std::string question_file_bytes(std::string_view cp866) {
  if (decode_bank_text(cp866).encoding == TextEncoding::cp866) return std::string(cp866);
  return std::string(kUtf8Bom) + platform::cp866_to_utf8(cp866);
}

std::vector<std::string> question_file_lines(std::string_view bytes) {
  if (const std::size_t end = bytes.find(kTextEnd); end != std::string_view::npos) bytes = bytes.substr(0, end);
  std::vector<std::string> lines;
  for (const std::u32string& line : decode_bank_text(bytes).lines) {
    std::string text;
    for (const char32_t c : line) {
      std::string one;
      char32_t missing = 0;
      text += bank_to_cp866(std::u32string_view(&c, 1), one, missing) ? one : std::string("?");
    }
    lines.push_back(std::move(text));
  }
  return lines;
}

QuestionFileRead read_question_file(const std::vector<std::string>& lines) {
  QuestionFileRead read;
  std::size_t at = 0;
  if (!lines.empty() && !lines[0].starts_with('#')) {
    read.title = support::trimmed(std::string_view(lines[0]).substr(0, kTitleChars));
    at = 1;
  }
  while (at < lines.size() && !lines[at].starts_with('#')) ++at;
  while (at < lines.size()) {
    std::size_t end = at + 1;
    while (end < lines.size() && !lines[end].starts_with('#')) ++end;
    ++read.questions_in_file;
    std::string bytes;
    for (std::size_t i = at; i < end; ++i) add_line(bytes, "", lines[i]);
    const QuestionLayout layout = split_question(bytes, false);
    if (layout.errors.empty()) {
      read.questions.push_back(parts_of(lines, at, end));
    } else {
      read.errors.push_back({static_cast<int>(at) + 1,
                             question_error_text(layout.errors.front()) + " #" + support::LONG_STR(read.questions_in_file)});
    }
    at = end;
  }
  return read;
}

}  // namespace app
