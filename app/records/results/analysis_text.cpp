#include "app/records/results/analysis_text.h"

#include <algorithm>
#include <cmath>

#include "app/testing/question_reader.h"
#include "platform/cp866.h"
#include "platform/screen.h"
#include "support/numbers.h"
#include "support/strings.h"

namespace app {

namespace {

std::string per_cent(int part, int whole) {
  if (whole <= 0) return "";
  return support::LONG_STR(static_cast<std::int32_t>(std::lround(100.0 * part / whole))) + "%";
}

std::string right_aligned(std::string s, int width) {
  support::ALIGN_RIGHT(s, width);
  return s;
}

// Centred in exactly `width` characters.
std::string centred(std::string_view s, int width) {
  std::string c = support::CENTER_TEXT(s, width);
  support::PAD_RIGHT(c, width);
  return c;
}

std::string bin_label(int bin) {
  const int from = bin * 10;
  const int to = bin == kHistogramBins - 1 ? 100 : from + 9;
  return support::LONG_STR(from) + "-" + support::LONG_STR(to);
}

}  // namespace

std::string decimal_comma(double value, int places) {
  std::string s = support::REAL_STR(value, places);
  std::replace(s.begin(), s.end(), '.', ',');
  if (s.starts_with("-") && s.find_first_not_of("-0,") == std::string::npos) s.erase(0, 1);  // no "-0,00"
  return s;
}

std::string analysis_title(const TopicAnalysis& a) {
  return std::string("Анализ результатов по теме \""_cp) + a.topic + "\"";
}

std::string analysis_students(const TopicAnalysis& a) {
  if (a.subject.empty()) return std::string("Все студенты"_cp);
  return std::string("Студенты предмета \""_cp) + a.subject + "\"";
}

std::string analysis_summary(const TopicFigures& t) {
  std::string s = std::string("Тестов: "_cp) + support::LONG_STR(t.tests);
  if (t.with_result > 0)
    s += std::string(". Средний: "_cp) + decimal_comma(t.mean, 1) + std::string("%. Медиана: "_cp) +
         decimal_comma(t.median, 1) + "%";
  s += std::string(". Надежность (альфа): "_cp) + (t.reliability ? decimal_comma(*t.reliability, 2) : std::string("нет"_cp));
  return s;
}

std::string analysis_unchecked(const TopicAnalysis& a) {
  const TopicFigures& t = a.figures;
  std::string s;
  const auto add = [&s](std::string_view what, int n) {
    if (n == 0) return;
    if (!s.empty()) s += "; ";
    s += std::string(what) + support::LONG_STR(n);
  };
  add("не сверены с файлом вопросов: "_cp, t.not_replayed);
  add("сверены частично: "_cp, t.replayed_partly);
  add("не прочитаны: "_cp, a.unreadable);
  if (s.empty()) return s;
  return std::string("Протоколы: "_cp) + s;
}

std::string question_table_header() {
  return std::string(" Впр Задан Верно Неполн Невер Трудн  Разд. Доля ответов         Отметки"_cp);
}

std::string share_bar(const QuestionFigures& q) {
  std::string bar(kShareBarWidth, ' ');
  if (q.asked == 0) return bar;
  const auto cells = [&q](int n) { return static_cast<int>(std::lround(static_cast<double>(n) * kShareBarWidth / q.asked)); };
  const int right = cells(q.right);
  const int incomplete = std::min(kShareBarWidth - right, cells(q.right + q.incomplete) - right);
  for (int i = 0; i < kShareBarWidth; ++i)
    bar[static_cast<std::size_t>(i)] = i < right ? kRightBlock : i < right + incomplete ? kIncompleteBlock : kWrongBlock;
  return bar;
}

std::string analysis_marks(const QuestionFigures& q) {
  std::string s;
  if (q.too_easy) s += "Л"_cp;
  if (q.too_hard) s += "Т"_cp;
  if (q.separates_wrongly) s += "Р"_cp;
  if (q.distractor_wins) s += "В"_cp;
  return s;
}

std::string question_row(const QuestionFigures& q) {
  std::string s = right_aligned(support::LONG_STR(q.question), 4);
  s += right_aligned(support::LONG_STR(q.asked), 6);
  s += right_aligned(per_cent(q.right, q.asked), 6);
  s += right_aligned(per_cent(q.incomplete, q.asked), 7);
  s += right_aligned(per_cent(q.wrong, q.asked), 6);
  s += right_aligned(q.asked > 0 ? decimal_comma(q.facility, 2) : "", 6);
  s += right_aligned(q.discrimination ? decimal_comma(*q.discrimination, 2) : "", 7);
  support::PAD_RIGHT(s, static_cast<int>(kShareBarAt));
  s += share_bar(q);
  s += "  " + analysis_marks(q);
  return s;
}

std::vector<std::string> variant_count_lines(const QuestionFigures& q, int width) {
  if (q.variants < 2) return {std::string("ответ вводится"_cp)};
  std::vector<std::string> lines(1);
  for (int v = 1; v <= q.variants; ++v) {
    const std::string n = support::LONG_STR(q.marked[static_cast<std::size_t>(v)]);
    const std::string piece =
        variant_letter(v) + (q.correct[static_cast<std::size_t>(v)] ? "[" + n + "]" : " " + n);
    std::string& line = lines.back();
    if (!line.empty() && static_cast<int>(line.size() + 2 + piece.size()) > width) {
      lines.push_back(piece);
      continue;
    }
    if (!line.empty()) line += "  ";
    line += piece;
  }
  return lines;
}

std::string variant_counts(const QuestionFigures& q) {
  std::string s;
  for (const std::string& line : variant_count_lines(q, 255)) s += (s.empty() ? "" : "  ") + line;
  return s;
}

std::vector<std::string> histogram_picture(const TopicFigures& t) {
  const int tallest = *std::max_element(t.histogram.begin(), t.histogram.end());
  std::vector<std::string> rows(kHistogramRows + 2);
  for (int bin = 0; bin < kHistogramBins; ++bin) {
    const int n = t.histogram[static_cast<std::size_t>(bin)];
    // Half rows: a bin's height in halves of a row, at least one for a bin that has tests.
    const int halves = tallest == 0 ? 0 : std::max(n > 0 ? 1 : 0, static_cast<int>(std::lround(2.0 * kHistogramRows * n / tallest)));
    for (int r = 0; r < kHistogramRows; ++r) {
      const int from_bottom = kHistogramRows - 1 - r;
      const int left = halves - 2 * from_bottom;
      const char c = left >= 2 ? kRightBlock : left == 1 ? kHalfBlock : ' ';
      rows[static_cast<std::size_t>(r)] += " " + std::string(kHistogramColumn - 2, c) + " ";
    }
    rows[kHistogramRows] += centred(n > 0 ? support::LONG_STR(n) : "", kHistogramColumn);
    rows[kHistogramRows + 1] += centred(bin_label(bin), kHistogramColumn);
  }
  return rows;
}

std::vector<std::string> analysis_legend() {
  return {std::string("Трудн - доля набранных баллов (верно 1, неполно a/b, неверно 0)."_cp),
          std::string("Разд. - различающая способность: точечно-бисериальная корреляция"_cp),
          std::string("        балла за вопрос с баллом за остальные вопросы того же теста."_cp),
          std::string("Отметки: Л - слишком легкий (трудность выше 0,9), Т - слишком трудный"_cp),
          std::string("(ниже 0,2), Р - разделяет наоборот (Разд. < 0), В - неверный вариант"_cp),
          std::string("отмечают чаще верного. В [ ] - верные варианты."_cp)};
}

std::vector<std::string> analysis_printout(const TopicAnalysis& a) {
  const TopicFigures& t = a.figures;
  std::vector<std::string> lines = {analysis_title(a), analysis_students(a), analysis_summary(t)};
  if (const std::string u = analysis_unchecked(a); !u.empty()) lines.push_back(u);
  lines.push_back("");
  lines.push_back(std::string("Распределение результатов (тестов в интервале процентов):"_cp));
  const int tallest = *std::max_element(t.histogram.begin(), t.histogram.end());
  for (int bin = 0; bin < kHistogramBins; ++bin) {
    const int n = t.histogram[static_cast<std::size_t>(bin)];
    const int width = tallest == 0 ? 0 : static_cast<int>(std::lround(50.0 * n / tallest));
    std::string line = right_aligned(bin_label(bin), 8) + " " + std::string(static_cast<std::size_t>(width), kRightBlock);
    if (n > 0) line += " " + support::LONG_STR(n);
    lines.push_back(line);
  }
  lines.push_back("");
  lines.push_back(question_table_header());
  for (const QuestionFigures& q : t.questions) {
    lines.push_back(question_row(q));
    if (q.asked > 0)
      for (const std::string& l : variant_count_lines(q, platform::TextScreen::kColumns - 10))
        lines.push_back(std::string(10, ' ') + l);
  }
  lines.push_back("");
  for (std::string& l : analysis_legend()) lines.push_back(std::move(l));
  for (std::string& l : lines) support::TRIM_RIGHT(l);
  return lines;
}

}  // namespace app
