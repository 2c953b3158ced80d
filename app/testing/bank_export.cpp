#include "app/testing/bank_export.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "app/testing/bank_text.h"
#include "support/numbers.h"
#include "support/strings.h"

namespace app {
namespace {

std::string escaped(std::string_view cp866) {
  std::string out;
  for (const char c : cp866) {
    if (std::string_view("~=#{}:\\").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

// The lines of a part joined: with line ends (GIFT) or blanks (Aiken).
std::string joined(const std::vector<std::string>& lines, std::string_view between, bool escape) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += between;
    out += escape ? escaped(lines[i]) : (i > 0 ? support::trimmed(lines[i]) : lines[i]);
  }
  return out;
}

bool true_false(const BankQuestion& q) {
  return q.variants.size() == 2 && q.variants[0].lines == std::vector<std::string>{std::string(kTrueVariant)} &&
         q.variants[1].lines == std::vector<std::string>{std::string(kFalseVariant)};
}

// 100 / n as GIFT writes a weight: at most five decimals, no trailing zeros.
std::string share(int n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.5f", 100.0 / n);
  std::string s = buffer;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// An answer's text after its mark: one that begins with "%" gets its weight written before
// it, so that the "%" is not read as the start of one.
std::string answer(const BankVariant& v, std::string_view weight) {
  std::string text = joined(v.lines, "\r\n", true);
  return text.starts_with('%') && weight.empty() ? std::string(v.correct ? "%100%" : "%0%") + text : text;
}

std::string gift_question(const BankQuestion& q) {
  std::string out = joined(q.text, "\r\n", true);
  if (q.typed()) return out + " {=" + answer(q.variants[0], "") + "}\r\n";
  if (true_false(q)) return out + (q.variants[0].correct ? " {TRUE}\r\n" : " {FALSE}\r\n");
  out += " {\r\n";
  const int right = q.correct_count();
  for (const BankVariant& v : q.variants) {
    const std::string weight = right == 1 ? "" : v.correct ? "%" + share(right) + "%" : std::string("%-100%");
    out += (right == 1 ? (v.correct ? "=" : "~") : "~") + weight + answer(v, weight) + "\r\n";
  }
  return out + "}\r\n";
}

// Why GIFT cannot hold the question as it is, whatever is escaped: "->" in an answer reads as
// matching, a line that begins with "//" as a comment, and a question that begins with a
// category or a format marker as that. Empty when it can.
std::string not_in_gift(const BankQuestion& q) {
  for (const BankVariant& v : q.variants)
    for (const std::string& l : v.lines)
      if (l.find("->") != std::string::npos) return std::string("знаки -> в ответе: GIFT читает их как сопоставление"_cp);
  auto comment = [](const std::string& l) { return support::trimmed(l).starts_with("//"); };
  bool commented = std::any_of(q.text.begin(), q.text.end(), comment);
  for (const BankVariant& v : q.variants) commented = commented || std::any_of(v.lines.begin(), v.lines.end(), comment);
  if (commented) return std::string("строка начата знаками //: в GIFT это комментарий"_cp);
  for (const std::string_view start : {"$CATEGORY:", "[html]", "[moodle]", "[plain]", "[markdown]"})
    if (q.text[0].starts_with(start)) return std::string("вопрос начат знаками "_cp) + std::string(start) +
                                             std::string(": в GIFT они значат другое"_cp);
  return {};
}

}  // namespace

ExportedBank gift_text(const QuestionFileRead& file) {
  ExportedBank gift;
  std::string out;
  if (!file.title.empty()) out += "$CATEGORY: " + file.title + "\r\n\r\n";
  for (const BankQuestion& q : file.questions) {
    if (const std::string why = not_in_gift(q); !why.empty())
      gift.unfit.push_back({q.line, why});
    else
      out += gift_question(q) + "\r\n";
  }
  gift.text = bank_utf8(out);
  return gift;
}

ExportedBank aiken_text(const QuestionFileRead& file) {
  ExportedBank aiken;
  std::string out;
  for (const BankQuestion& q : file.questions) {
    if (q.typed()) {
      aiken.unfit.push_back({q.line, std::string("ответ вводится с клавиатуры, а в Aiken только выбор"_cp)});
      continue;
    }
    if (q.correct_count() != 1) {
      aiken.unfit.push_back({q.line, std::string("несколько верных ответов: в Aiken только один"_cp)});
      continue;
    }
    out += joined(q.text, " ", false) + "\r\n";
    char letter = 'A';
    char right = 'A';
    for (const BankVariant& v : q.variants) {
      if (v.correct) right = letter;
      out += std::string(1, letter++) + ". " + joined(v.lines, " ", false) + "\r\n";
    }
    out += std::string("ANSWER: ") + right + "\r\n\r\n";
  }
  aiken.text = bank_utf8(out);
  return aiken;
}

}  // namespace app
