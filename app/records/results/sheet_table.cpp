#include "app/records/results/sheet_table.h"

#include <string>

#include "app/records/results/result_rules.h"
#include "platform/cp866.h"
#include "support/strings.h"

namespace app {
namespace {

using support::CsvCell;

CsvCell text(std::string_view cp866) { return CsvCell::text(support::trimmed(cp866)); }

CsvCell percent_cell(std::string_view grade_text, std::uint8_t percent) {
  const std::optional<int> p = part_percent(grade_text, percent);
  return p ? CsvCell::integer(*p) : CsvCell{};
}

support::CsvRow heads(const SheetSubject& subject) {
  support::CsvRow row = {text("№"_cp), text("Фамилия"_cp), text("Имя"_cp), text("Отчество"_cp)};
  for (const SheetTopic& t : subject.topics) {
    row.push_back(text(t.name + std::string(", %"_cp)));
    row.push_back(text(t.name + std::string(", дата"_cp)));
  }
  for (const SheetCredit& c : subject.credits) row.push_back(text(c.name));
  for (std::string_view h : {"Экзамен, %"_cp, "Экзамен"_cp, "Зачеты, %"_cp, "Зачеты"_cp, "Итог, %"_cp, "Итог"_cp,
                             "Дата итога"_cp})
    row.push_back(text(h));
  return row;
}

support::CsvRow student_row(const SheetStudent& s) {
  support::CsvRow row = {CsvCell::integer(s.position), text(s.surname), text(s.first_name), text(s.patronymic)};
  for (const TopicResult& t : s.topics) {
    const bool taken = topic_taken(t.result, t.date);
    row.push_back(taken ? CsvCell::integer(t.result) : CsvCell{});
    row.push_back(CsvCell::date(t.date));
  }
  for (std::uint8_t score : s.credit_scores) row.push_back(score != 0 ? CsvCell::integer(score) : CsvCell{});
  row.push_back(percent_cell(s.exam, s.exam_percent));
  row.push_back(text(s.exam));
  row.push_back(percent_cell(s.credit, s.credit_percent));
  row.push_back(text(s.credit));
  row.push_back(percent_cell(s.final_grade, s.final_percent));
  row.push_back(text(s.final_grade));
  row.push_back(CsvCell::date(s.final_date));
  return row;
}

}  // namespace

std::optional<int> part_percent(std::string_view grade_text, std::uint8_t percent) {
  const std::string t = support::trimmed(grade_text);
  if (t == kNoCreditsText || (t.empty() && percent == 0)) return std::nullopt;
  return percent;
}

std::vector<support::CsvRow> sheet_table(const SheetData& data, const SheetOptions& options) {
  const SheetSubject& s = data.subject;
  std::vector<support::CsvRow> rows = {
      {text(data.institution)},
      {text("Предмет"_cp), text(s.name)},
      {text("Курс"_cp), text(s.course), text("Группа"_cp), text(s.group)},
      {text("Специальность"_cp), text(s.specialty)},
      {text("Зорнавитель"_cp), text(s.examiner)},
      {text(sheet_date_text(options))},
      {},
      heads(s),
  };
  for (const SheetStudent& student : data.students)
    if (on_sheet(student.final_date, options)) rows.push_back(student_row(student));
  return rows;
}

}  // namespace app
