#include "app/testing/aiken_import.h"

#include <optional>

#include "platform/cp866.h"

namespace app {
namespace {

// Blanks as the program trims them: a no-break space is a character of the text.
std::u32string_view trim(std::u32string_view s) {
  while (!s.empty() && s.front() == U' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == U' ') s.remove_suffix(1);
  return s;
}

bool is_letter(char32_t c) { return c >= U'A' && c <= U'Z'; }
// A capital Russian letter: what the Russian layout types in place of A, B, C.
bool is_russian_letter(char32_t c) { return (c >= U'А' && c <= U'Я') || c == U'Ё'; }

// The letter of a variant line ("A. text", "A) text"), 0 when the line is none.
char32_t variant_letter_of(std::u32string_view line, bool (*letter)(char32_t) = is_letter) {
  if (line.size() < 2 || !letter(line[0]) || (line[1] != U'.' && line[1] != U')')) return 0;
  if (line.size() > 2 && line[2] != U' ') return 0;
  return line[0];
}

// What follows "ANSWER:" (or "ANSWER" and a blank), or nullopt when the line is no answer line.
std::optional<std::u32string_view> answer_of(std::u32string_view line) {
  if (!line.starts_with(U"ANSWER")) return std::nullopt;
  line.remove_prefix(6);
  if (line.starts_with(U':')) line.remove_prefix(1);
  else if (!line.starts_with(U' ')) return std::nullopt;
  return trim(line);
}

}  // namespace

BankImport import_aiken(const std::vector<std::u32string>& lines) {
  BankImport out;
  RawQuestion q;
  std::string fault;  // the first fault of the question being read; it is refused at its end
  bool russian_variants = false;  // a line of its text reads as a variant under a Russian letter
  auto reset = [&] {
    q = {};
    fault.clear();
    russian_variants = false;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::u32string_view line = trim(lines[i]);
    if (line.empty()) continue;
    const int number = static_cast<int>(i) + 1;
    if (q.line == 0) {
      q.line = number;
      q.text.emplace_back(line);
      continue;
    }
    if (const std::optional<std::u32string_view> answer = answer_of(line)) {
      if (fault.empty() && q.variants.size() < 2)
        fault = russian_variants ? "варианты помечены русскими буквами: в Aiken нужны латинские A, B, C ..."_cp
                                 : "меньше двух вариантов ответа"_cp;
      if (fault.empty() && answer->size() == 1 && is_russian_letter(answer->front()))
        fault = "в строке ANSWER русская буква: нужна латинская (A, B, C ...)"_cp;
      if (fault.empty() && (answer->size() != 1 || !is_letter(answer->front())))
        fault = "в строке ANSWER должна стоять одна буква верного варианта"_cp;
      const std::size_t right = fault.empty() ? answer->front() - U'A' : 0;
      if (fault.empty() && right >= q.variants.size()) fault = "в строке ANSWER буква, которой нет среди вариантов"_cp;
      if (fault.empty()) {
        q.variants[right].correct = true;
        out.take(q);
      } else {
        out.refuse(q.line, fault);
      }
      reset();
      continue;
    }
    const char32_t letter = variant_letter_of(line);
    if (letter == 0) {
      // Text goes on until the first variant; after it every line is a variant or the answer.
      if (q.variants.empty()) {
        q.text.emplace_back(line);
        russian_variants = russian_variants || variant_letter_of(line, is_russian_letter) != 0;
      }
      else if (fault.empty()) fault = "строка не вариант и не ANSWER: нужна строка \"ANSWER: буква\""_cp;
      continue;
    }
    if (fault.empty() && letter != U'A' + q.variants.size()) fault = "буквы вариантов не по порядку (A, B, C ...)"_cp;
    q.variants.push_back({false, {std::u32string(trim(line.substr(2)))}});
  }
  if (q.line != 0) out.refuse(q.line, std::string("нет строки \"ANSWER: буква\" в конце вопроса"_cp));
  return out;
}

int aiken_evidence(const std::vector<std::u32string>& lines) {
  int evidence = 0;
  for (const std::u32string& l : lines)
    if (const std::optional<std::u32string_view> a = answer_of(trim(l));
        a && !a->empty() && (is_letter(a->front()) || is_russian_letter(a->front())))
      ++evidence;
  return evidence;
}

}  // namespace app
