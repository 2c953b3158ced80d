#include "app/records/results/sheet_text.h"

#include "platform/cp866.h"
#include "support/dates.h"
#include "support/numbers.h"
#include "support/strings.h"

namespace app {
namespace {

constexpr int kPageWidth = 80;
constexpr int kNameWidth = 40;
constexpr int kGradeWidth = 5;
constexpr int kTotalsLabelWidth = 60;
constexpr int kTotalsGradeWidth = 4;

constexpr std::string_view kTitle = "ЭКЗАМЕНАЦИОННАЯ ВЕДОМОСТЬ"_cp;
constexpr std::string_view kTableHead =
    "Nп/п│ Фамилия, имя, отчество экзаменующихся    │Экзам │Зачет │ Итог │Подпись"_cp;
constexpr std::string_view kTableTop =
    "────┼──────────────────────────────────────────┼──────┼──────┼──────┼─────────"_cp;
constexpr std::string_view kTableBottom =
    "────┴──────────────────────────────────────────┴──────┴──────┴──────┴─────────"_cp;
constexpr std::string_view kTotalLabel = "Итого оценок:"_cp;
constexpr std::string_view kUngradedLabel = "Не аттестовано"_cp;
constexpr std::string_view kSignature = "Подпись зорнавителя:_____________________"_cp;

// The text written over the start of a field of spaces, cut to it.
void write_over(std::string& field, std::string_view text) {
  field.replace(0, std::min(text.size(), field.size()), text.substr(0, field.size()));
}

}  // namespace

std::string sheet_date_text(const SheetOptions& o) {
  if (o.date_from == 0 && o.date_to == 0) return std::string("На "_cp) + o.today_in_words;
  if (o.date_from == 0) return std::string("По "_cp) + support::DATE_TEXT(o.date_to);
  // Cyrillic "С" here as in the range below: a search of the report for "С " finds every kind.
  if (o.date_to == 0) return std::string("С "_cp) + support::DATE_TEXT(o.date_from);
  if (o.date_from == o.date_to) return support::DATE_TEXT(o.date_from);
  return std::string("С "_cp) + support::DATE_TEXT(o.date_from) + std::string(" по "_cp) +
         support::DATE_TEXT(o.date_to);
}

bool on_sheet(std::uint16_t final_date, const SheetOptions& o) {
  const std::uint16_t upper = o.date_to == 0 ? kNoUpperBound : o.date_to;
  return (final_date != 0 || o.print_ungraded) && o.date_from <= final_date && final_date <= upper;
}

std::string sheet_student_line(const SheetStudent& s) {
  const std::string name = support::words_joined({s.surname, s.first_name, s.patronymic});
  return support::LONG_STR_W(s.position, 2) + std::string(". │ "_cp) +
         support::fitted_right(name, kNameWidth) + std::string(" │ "_cp) +
         support::fitted_right(s.exam, kGradeWidth) + std::string("│ "_cp) +
         support::fitted_right(s.credit, kGradeWidth) + std::string("│ "_cp) +
         support::fitted_right(s.final_grade, kGradeWidth) + std::string("│"_cp);
}

std::vector<std::string> sheet_totals(const GradeLookup& scale, const std::array<int, kMaxGrades + 1>& counts,
                                      const SheetOptions& o) {
  std::vector<std::string> lines;
  const int g = scale.count;
  const int b = o.print_ungraded ? 0 : 1;
  for (int c = g; c >= b; --c) {
    std::string field(c == g ? kTotalLabel : c == 0 ? kUngradedLabel : std::string_view{});
    support::ALIGN_RIGHT(field, kTotalsLabelWidth);
    if (c == g)
      write_over(field, sheet_date_text(o));
    else if (c == b)
      write_over(field, kSignature);
    const auto i = static_cast<std::size_t>(c);
    lines.push_back(field + support::fitted_right(scale.text[i], kTotalsGradeWidth) + " " +
                    support::LONG_STR_W(counts[i], 2));
  }
  return lines;
}

std::vector<SheetLine> sheet_lines(std::string_view institution, const SheetSubject& subject,
                                   const std::vector<SheetStudent>& students, const GradeLookup& scale,
                                   const SheetOptions& o) {
  std::vector<SheetLine> lines;
  lines.push_back({support::CENTER_TEXT(institution, kPageWidth), 2});
  lines.push_back({support::CENTER_TEXT(support::SPACED_TEXT(kTitle), kPageWidth), 2});
  lines.push_back({std::string("По предмету "_cp) + support::trimmed(subject.name), 1});
  lines.push_back({"\"" + support::fitted_right(subject.course, 4) + "\"" + std::string(" курса"_cp) +
                       std::string(29, ' ') + "\"" + support::fitted_right(subject.group, 8) + "\"" +
                       std::string(" группы"_cp),
                   2});
  lines.push_back({std::string("Специальность "_cp) + support::trimmed(subject.specialty), 1});
  lines.push_back({std::string("Зорнавитель   "_cp) + support::trimmed(subject.examiner), 2});
  lines.push_back({std::string(kTableHead), 1});
  lines.push_back({std::string(kTableTop), 1});

  std::array<int, kMaxGrades + 1> counts{};
  for (const SheetStudent& s : students) {
    if (!on_sheet(s.final_date, o)) continue;
    lines.push_back({sheet_student_line(s), 1});
    // A student without a final grade is not attested, even on a scale with a grade from 0 %.
    ++counts[support::trimmed(s.final_grade).empty() ? 0 : scale.grade_of[s.final_percent]];
  }
  lines.push_back({std::string(kTableBottom), 2});
  for (std::string& t : sheet_totals(scale, counts, o)) lines.push_back({std::move(t), 1});
  // Names and texts come from files that anyone may have written: no control byte of theirs
  // reaches the printer or the report's file, and each takes its place as a blank.
  for (SheetLine& l : lines) l.text = support::without_controls(l.text);
  return lines;
}

}  // namespace app
