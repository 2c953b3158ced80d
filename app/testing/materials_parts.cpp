#include "app/testing/materials_parts.h"

#include <string>

#include "platform/cp866.h"
#include "support/case.h"
#include "support/numbers.h"
#include "support/strings.h"

namespace app {
namespace {

constexpr int kSheetNumbers = kGridRows * kGridColumns;

std::string variant_line(const MaterialsHeading& h) {
  return std::string("Вариант "_cp) + support::LONG_STR(h.variant) + std::string("; вопросов "_cp) +
         support::LONG_STR(h.questions);
}

bool print_grid(CountedPrint& out, std::span<const std::string> entries) {
  for (const std::string& line : answer_grid(entries))
    if (!out.PRINT_COUNTED(line)) return false;
  return out.form_feed();
}

}  // namespace

bool CountedPrint::PRINT_COUNTED(std::string_view text) { return PRINT_COUNTED_LINES(text, 1); }

bool CountedPrint::PRINT_COUNTED_LINES(std::string_view text, int n) {
  // Only accepted text is counted.
  if (!sink_(text, n)) return false;
  lines_ += n;
  return true;
}

bool CountedPrint::form_feed() {
  // The view is given its length of 1 because a single char has no terminating zero.
  if (!sink_(std::string_view(&kFormFeed, 1), 1)) return false;
  lines_ = 0;
  return true;
}

PrintedQuestion printed_question(const QuestionLayout& q, bool read, bool proof_reading) {
  PrintedQuestion p;
  const int line_count = static_cast<int>(q.lines.size());
  const bool typed = q.variants < 2;
  const int shown = !typed || proof_reading || q.variants == 0 ? line_count : q.variant_start[1] - 1;
  for (int i = 1; i <= std::min(shown, line_count); ++i)
    p.lines.push_back(q.lines[static_cast<std::size_t>(i - 1)]);
  // The lines are already taken, so a question with a read error still prints what it has, and
  // only its key entry becomes the error word.
  if (!read) {
    p.answer = std::string("Ошибка"_cp);
  } else if (q.variants == 1) {
    const std::string& line = q.lines[static_cast<std::size_t>(q.variant_start[1] - 1)];
    // The first character is dropped; a line with nothing after it gives an empty answer.
    p.answer = line.size() > 1 ? line.substr(1) : std::string();
  } else {
    // With no variants the loop does not run and the answer stays empty.
    for (int v = 1; v <= q.variants; ++v)
      if (q.correct[static_cast<std::size_t>(v)]) p.answer += support::UPCASE_CHAR(variant_letter(v));
  }
  return p;
}

// Gives 50 lines however few the entries, so both grids have the same height; entries past 300
// have no place and are left out.
std::vector<std::string> answer_grid(std::span<const std::string> entries) {
  const int count = static_cast<int>(entries.size());
  std::vector<std::string> lines;
  for (int e = 1; e <= kGridRows; ++e) {
    std::string line;
    for (int f = 1; f <= kGridColumns; ++f) {
      const int k = (f - 1) * kGridRows + e;
      if (k > count) break;
      line += support::LONG_STR_W(k, 3) + " " +
              support::fitted_right(entries[static_cast<std::size_t>(k - 1)], kGridAnswerChars);
    }
    support::TRIM_RIGHT(line);
    lines.push_back(std::move(line));
  }
  return lines;
}

bool print_questions(CountedPrint& out, const MaterialsHeading& h, int lines_per_page,
                     const QuestionSource& question) {
  out.restart();
  if (!out.PRINT_COUNTED(support::CENTER_TEXT(std::string("Вопросы по теме "_cp) + h.topic, kPageWidth)))
    return false;
  if (!out.PRINT_COUNTED(variant_line(h))) return false;
  for (int k = 1; k <= h.questions; ++k) {
    const PrintedQuestion q = question(k);
    const int lines = static_cast<int>(q.lines.size());
    // The 2 stands for the empty line and the number line above the question. At 60 lines per page
    // with 50 printed, a question of 8 lines gives 60 and fits; one of 9 gives 61 and starts a new
    // page.
    const bool page_full = lines_per_page != 0 && lines_per_page < out.lines() + lines + 2;
    // The form feed takes the place of the empty line and sets the count to 0. A question longer
    // than a page is not split by a further form feed.
    if (!(page_full ? out.form_feed() : out.PRINT_COUNTED(""))) return false;
    if (!out.PRINT_COUNTED(std::string("Вопрос "_cp) + support::LONG_STR(k) + ".")) return false;
    for (const std::string& line : q.lines)
      if (!out.PRINT_COUNTED(line)) return false;
  }
  // This form feed is part of the counted text and does not reset the count.
  return out.PRINT_COUNTED(
      support::CENTER_TEXT(std::string("***** Конец вопросов по теме "_cp) + h.topic + " *****", kPageWidth) +
      kFormFeed);
}

bool print_answer_key(CountedPrint& out, const MaterialsHeading& h, const QuestionSource& question) {
  std::vector<std::string> answers;
  // All answers are collected before the first line goes out, since the grid needs entries from
  // far apart for one line.
  for (int k = 1; k <= h.questions; ++k) answers.push_back(question(k).answer);
  out.restart();
  if (!out.PRINT_COUNTED(std::string("Шаблон ответов по теме \""_cp) + h.topic + "\"")) return false;
  if (!out.PRINT_COUNTED_LINES(variant_line(h) + std::string(" из "_cp) + support::LONG_STR(h.in_topic), 2))
    return false;
  return print_grid(out, answers);
}

bool print_answer_sheet(CountedPrint& out) {
  out.restart();
  if (!out.PRINT_COUNTED("Ф.И.О. __________________________________  группа _________"_cp)) return false;
  if (!out.PRINT_COUNTED_LINES("Вариант _______   Вопросов ______"_cp, 2)) return false;
  // Empty entries become blanks, so only the numbers are printed.
  return print_grid(out, std::vector<std::string>(kSheetNumbers));
}

}  // namespace app
