#include "app/testing/bank_import.h"

#include <optional>

#include "app/testing/bank_text.h"
#include "app/testing/scoring.h"
#include "app/testing/question_file_text.h"
#include "platform/cp866.h"
#include "support/numbers.h"
#include "support/strings.h"

namespace app {
namespace {

std::string number(std::size_t n) { return support::LONG_STR(static_cast<std::int32_t>(n)); }

// A part (the text or a variant) in CP866, its lines wrapped; the first line loses its
// leading blanks, the others keep them (an indented line of a program, say). Empty lines go.
// nullopt, with `why`, when a character or a word does not fit.
std::optional<std::vector<std::string>> fit_part(const std::vector<std::u32string>& lines, std::size_t width,
                                                 std::string& why) {
  std::vector<std::string> out;
  for (const std::u32string& raw : lines) {
    std::string line;
    char32_t missing = 0;
    if (!bank_to_cp866(raw, line, missing)) {
      why = std::string("знак "_cp) + character_named(missing) +
            std::string(" не записать в файл вопросов: его нет в кодировке CP866"_cp);
      return std::nullopt;
    }
    support::TRIM_RIGHT(line);
    if (out.empty()) support::TRIM_LEFT(line);
    if (line.empty()) continue;
    if (!wrap_line(line, width, out)) {
      why = std::string("слово длиннее "_cp) + number(width) + std::string(" знаков не уместить в строке экрана"_cp);
      return std::nullopt;
    }
  }
  return out;
}

std::optional<BankQuestion> fit(const RawQuestion& raw, std::string& why) {
  BankQuestion q;
  q.line = raw.line;
  std::optional<std::vector<std::string>> text = fit_part(raw.text, kBankTextWidth, why);
  if (!text) return std::nullopt;
  if (text->empty()) {
    why = "нет текста вопроса"_cp;
    return std::nullopt;
  }
  q.text = std::move(*text);
  if (raw.variants.size() > static_cast<std::size_t>(kMaxVariants)) {
    why = std::string("вариантов "_cp) + number(raw.variants.size()) + std::string(", а можно не больше "_cp) +
          number(kMaxVariants);
    return std::nullopt;
  }
  std::size_t lines = q.text.size();
  for (const RawVariant& rv : raw.variants) {
    std::optional<std::vector<std::string>> v = fit_part(rv.lines, kBankVariantWidth, why);
    if (!v) return std::nullopt;
    if (v->empty()) {
      why = "пустой вариант ответа"_cp;
      return std::nullopt;
    }
    lines += v->size();
    q.variants.push_back({rv.correct, std::move(*v)});
  }
  if (q.variants.empty() || q.correct_count() == 0) {
    why = "нет верного ответа"_cp;
    return std::nullopt;
  }
  if (q.typed() && (q.variants[0].lines.size() > 1 || q.variants[0].lines[0].size() > kTypedAnswerChars)) {
    why = std::string("ответ для ввода длиннее "_cp) + number(kTypedAnswerChars) + std::string(" знаков"_cp);
    return std::nullopt;
  }
  if (lines > static_cast<std::size_t>(kMaxQuestionLines)) {
    why = std::string("строк в вопросе "_cp) + number(lines) + std::string(", а можно не больше "_cp) +
          number(kMaxQuestionLines);
    return std::nullopt;
  }
  if (question_text(q).size() > kMaxQuestionBytes) {
    why = std::string("вопрос длиннее "_cp) + number(kMaxQuestionBytes) + std::string(" байт"_cp);
    return std::nullopt;
  }
  return q;
}

}  // namespace

bool wrap_line(const std::string& line, std::size_t width, std::vector<std::string>& pieces) {
  std::string_view rest = line;
  while (rest.size() > width) {
    std::size_t cut = rest.rfind(' ', width);
    // Blanks that begin the line are its indent, not a place to cut.
    const std::size_t indent = rest.find_first_not_of(' ');
    if (cut == std::string_view::npos || cut < indent) return false;
    pieces.push_back(support::trimmed_right(rest.substr(0, cut)));
    rest.remove_prefix(cut + 1);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  if (!rest.empty()) pieces.emplace_back(rest);
  return true;
}

void BankImport::take(const RawQuestion& raw) {
  if (questions.size() >= static_cast<std::size_t>(kMaxQuestions)) {
    refuse(raw.line, std::string("вопросов больше "_cp) + number(kMaxQuestions) +
                         std::string(": этот не взят"_cp));
    return;
  }
  std::string why;
  if (std::optional<BankQuestion> q = fit(raw, why))
    questions.push_back(std::move(*q));
  else
    refuse(raw.line, why);
}

}  // namespace app
