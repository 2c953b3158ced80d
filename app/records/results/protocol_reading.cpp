#include "app/records/results/protocol_reading.h"

#include "app/testing/protocol.h"
#include "app/testing/question_index.h"
#include "platform/cp866.h"
#include "support/file_access.h"
#include "support/strings.h"

namespace app {

namespace {

constexpr std::string_view kVariantWord = "Вар-т "_cp;
constexpr std::string_view kQuestionsWord = " вопр"_cp;
constexpr std::string_view kResultWord = "Результат: "_cp;
constexpr std::size_t kProtocolLineKept = 255;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The run of digits at the start of `s` as a number up to `most`, taken off `s`.
std::optional<int> take_number(std::string_view& s, int most) {
  std::size_t i = 0;
  long v = 0;
  while (i < s.size() && is_digit(s[i])) {
    v = v * 10 + (s[i] - '0');
    if (v > most) return std::nullopt;
    ++i;
  }
  if (i == 0) return std::nullopt;
  s.remove_prefix(i);
  return static_cast<int>(v);
}

void skip_blanks(std::string_view& s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
}

bool take_word(std::string_view& s, std::string_view word) {
  if (!s.starts_with(word)) return false;
  s.remove_prefix(word.size());
  return true;
}

bool parse_variant_line(std::string_view s, ProtocolRecord& p) {
  if (!take_word(s, kVariantWord)) return false;
  const std::optional<int> v = take_number(s, 255);
  if (!v || !take_word(s, "; ")) return false;
  const std::optional<int> n = take_number(s, kMaxQuestions);
  if (!n || !take_word(s, kQuestionsWord)) return false;
  p.variant = *v;
  p.n = *n;
  p.time_text = support::trimmed(s);
  return true;
}

std::optional<ProtocolQuestion> parse_question_line(std::string_view s) {
  ProtocolQuestion q;
  const std::optional<int> k = take_number(s, kMaxQuestions);
  skip_blanks(s);
  const std::optional<int> number = take_number(s, kMaxQuestions);
  if (!k || !number || s.empty() || s.front() != ' ') return std::nullopt;
  skip_blanks(s);
  const std::size_t end = std::min(s.find(' '), s.size());
  const std::optional<Outcome> outcome = parse_outcome_mark(s.substr(0, end));
  if (!outcome) return std::nullopt;
  q.k = *k;
  q.question = *number;
  q.outcome = *outcome;
  q.answer = support::trimmed(s.substr(end));
  return q;
}

// The result line: an ending's prefix (up to its ", "), then "Результат: " per cent "%".
bool parse_result_line(std::string_view s, ProtocolRecord& p, int index) {
  const std::size_t at = s.find(kResultWord);
  if (at == std::string_view::npos) return false;
  std::string_view rest = s.substr(at + kResultWord.size());
  const std::optional<int> percent = take_number(rest, 100);
  if (!percent || !rest.starts_with("%")) return false;
  p.result = *percent;
  p.ending_prefix = std::string(s.substr(0, at));
  p.result_line = index;
  return true;
}

}  // namespace

std::optional<Outcome> parse_outcome_mark(std::string_view mark) {
  if (mark == "+") return Outcome{Verdict::right, 0, 0};
  if (mark == "-") return Outcome{Verdict::wrong, 0, 0};
  const std::optional<int> a = take_number(mark, kMaxVariants);
  if (!a || !take_word(mark, "/")) return std::nullopt;
  const std::optional<int> b = take_number(mark, kMaxVariants);
  if (!b || !mark.empty() || *a >= *b) return std::nullopt;
  return Outcome{Verdict::incomplete, *a, *b};
}

std::optional<std::vector<int>> parse_marked_positions(std::string_view answer) {
  std::vector<int> positions;
  for (;;) {
    const std::optional<int> p = take_number(answer, kMaxVariants);
    if (!p || *p < 1) return std::nullopt;
    positions.push_back(*p);
    if (answer.empty()) return positions;
    if (!take_word(answer, ",")) return std::nullopt;
  }
}

std::optional<ProtocolRecord> parse_protocol(std::span<const std::string> lines) {
  ProtocolRecord p;
  if (lines.size() < 3 || !parse_variant_line(lines[2], p)) return std::nullopt;
  p.student = support::trimmed(lines[0]);
  p.topic = support::trimmed(lines[1]);
  for (std::size_t i = 3; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (support::trimmed(line).empty() || line == kProtocolHeader) continue;
    if (p.result) {  // nothing follows the result line
      ++p.unread_lines;
      continue;
    }
    if (!line.empty() && is_digit(line.front())) {
      if (std::optional<ProtocolQuestion> q = parse_question_line(line)) {
        q->line = static_cast<int>(i);
        p.questions.push_back(std::move(*q));
        continue;
      }
    } else if (parse_result_line(line, p, static_cast<int>(i))) {
      continue;
    }
    ++p.unread_lines;
  }
  return p;
}

std::optional<ProtocolText> read_protocol_text(std::string_view name) {
  support::DosFile f;
  if (!support::TRY_RESET_TEXT(f, name)) return std::nullopt;
  f.limit_input(kProtocolBytesRead);
  ProtocolText text;
  std::string line;
  int error = 0;
  while (static_cast<int>(text.lines.size()) < kProtocolLinesRead &&
         f.read_line(line, kProtocolLineKept, error)) {
    if (line.size() >= kProtocolLineKept) text.whole = false;  // perhaps cut
    text.lines.push_back(line);
  }
  if (error != 0 || static_cast<int>(text.lines.size()) >= kProtocolLinesRead || f.input_limit_reached() ||
      !f.at_eof(error))
    text.whole = false;
  f.close();
  return text;
}

std::optional<ProtocolRecord> read_protocol_file(std::string_view name) {
  const std::optional<ProtocolText> text = read_protocol_text(name);
  if (!text) return std::nullopt;
  return parse_protocol(text->lines);
}

}  // namespace app
