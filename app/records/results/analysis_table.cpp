#include "app/records/results/analysis_table.h"

#include <string>

#include "app/records/results/analysis_text.h"
#include "app/testing/question_reader.h"
#include "platform/cp866.h"

namespace app {

namespace {

using support::CsvCell;

CsvCell text(std::string_view cp866) { return CsvCell::text(cp866); }

// A share of the times asked, in per cent with one decimal; empty when never asked.
CsvCell share(int part, int asked) {
  return asked > 0 ? CsvCell::decimal(100.0 * part / asked, 1) : CsvCell{};
}

std::string correct_letters(const QuestionFigures& q) {
  std::string s;
  for (int v = 1; v <= q.variants; ++v)
    if (q.correct[static_cast<std::size_t>(v)]) {
      if (!s.empty()) s += ",";
      s += variant_letter(v);
    }
  return s;
}

}  // namespace

std::vector<support::CsvRow> analysis_table(const TopicAnalysis& a) {
  const TopicFigures& t = a.figures;
  std::vector<support::CsvRow> rows;
  rows.push_back({text("Тема"_cp), text(a.topic)});
  rows.push_back({text("Студенты"_cp), text(analysis_students(a))});
  rows.push_back({text("Тестов"_cp), CsvCell::integer(t.tests), text("Средний результат, %"_cp),
                  t.with_result > 0 ? CsvCell::decimal(t.mean, 1) : CsvCell{}, text("Медиана, %"_cp),
                  t.with_result > 0 ? CsvCell::decimal(t.median, 1) : CsvCell{}, text("Альфа Кронбаха"_cp),
                  t.reliability ? CsvCell::decimal(*t.reliability, 3) : CsvCell{}});
  rows.push_back({text("Не сверены с файлом вопросов"_cp), CsvCell::integer(t.not_replayed),
                  text("Сверены частично"_cp), CsvCell::integer(t.replayed_partly), text("Не прочитаны"_cp),
                  CsvCell::integer(a.unreadable)});
  rows.push_back({});

  support::CsvRow head = {text("Вопрос"_cp),           text("Вариантов"_cp),     text("Задан"_cp),
                          text("Верно, %"_cp),         text("Неполно, %"_cp),    text("Неверно, %"_cp),
                          text("Трудность"_cp),        text("Различающая способность"_cp),
                          text("Отметки"_cp),          text("Верные варианты"_cp)};
  for (int v = 1; v <= kMaxVariants; ++v) head.push_back(text(std::string(1, variant_letter(v))));
  rows.push_back(std::move(head));
  for (const QuestionFigures& q : t.questions) {
    support::CsvRow r = {CsvCell::integer(q.question),
                         CsvCell::integer(q.variants),
                         CsvCell::integer(q.asked),
                         share(q.right, q.asked),
                         share(q.incomplete, q.asked),
                         share(q.wrong, q.asked),
                         q.asked > 0 ? CsvCell::decimal(q.facility, 3) : CsvCell{},
                         q.discrimination ? CsvCell::decimal(*q.discrimination, 3) : CsvCell{},
                         text(analysis_marks(q)),
                         text(q.variants >= 2 ? correct_letters(q) : std::string("ввод"_cp))};
    if (q.variants >= 2)
      for (int v = 1; v <= q.variants; ++v) r.push_back(CsvCell::integer(q.marked[static_cast<std::size_t>(v)]));
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace app
