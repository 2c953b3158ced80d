#include "app/records/import/import_summary.h"

#include <cstdio>

#include "platform/cp866.h"
#include "support/number_agreement.h"
#include "support/numbers.h"
#include "ui/box_text.h"

namespace app {
namespace {

// U+XXXX, four hexadecimal digits or more.
std::string code_point_text(char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

// "3, 7, 9": the first kRefusalsNamed numbers, then " и еще " + how many more.
std::string line_numbers(const std::vector<int>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size() && i < kRefusalsNamed; ++i)
    text += (i == 0 ? "" : ", ") + support::LONG_STR(lines[i]);
  if (lines.size() > kRefusalsNamed)
    text += std::string(" и еще "_cp) + support::LONG_STR(static_cast<int>(lines.size() - kRefusalsNamed));
  return text;
}

}  // namespace

bool ImportTally::anything_to_say() const { return read > 0 || !refused.empty() || unread_lines > 0; }

std::string refusal_reason(const RefusedLine& r) {
  switch (r.fault) {
    case LineFault::long_line: return std::string("строка длиннее 255 знаков"_cp);
    case LineFault::long_name: return std::string("фамилия, имя или отчество длиннее 20 знаков"_cp);
    case LineFault::no_surname: return std::string("число вместо фамилии"_cp);
    case LineFault::foreign_letter:
      if (r.foreign == 0xFFFD) return std::string("испорченный знак UTF-8 в имени"_cp);
      return std::string("знак "_cp) + code_point_text(r.foreign) +
             std::string(" в имени, его нет в кодировке 866"_cp);
    case LineFault::control_byte: return std::string("управляющий знак в имени"_cp);
    case LineFault::not_a_letter:
      return std::string("знак "_cp) + code_point_text(r.foreign) + std::string(" в имени, это не буква"_cp);
    case LineFault::not_text: return std::string("испорченный знак UTF-8 в строке"_cp);
    case LineFault::none: break;
  }
  return {};
}

std::string import_summary_text(const ImportTally& t, std::string_view file, std::string_view subject) {
  std::string text = std::string("Из файла "_cp) + ui::path_in_box(file);
  if (t.read > 0)
    text += " " + std::string(support::number_form(t.read, support::words::kRead)) + " " +
            support::counted(t.read, support::words::kPersons) +
            std::string("/для экзамена по предмету "_cp) + ui::path_in_box(subject);
  else
    text += std::string(" не прочитано ни одного человека"_cp);
  if (!t.out_of_range_lines.empty())
    text += std::string("/Баллы вне 0..255 не записаны (оставлен 0) в строках: "_cp) +
            line_numbers(t.out_of_range_lines);
  if (!t.not_number_lines.empty())
    text +=
        std::string("/Вместо балла не число (оставлен 0) в строках: "_cp) + line_numbers(t.not_number_lines);
  if (t.unread_lines > 0)
    text += std::string("/Больше "_cp) + support::LONG_STR(t.student_limit) +
            std::string(" студентов записать нельзя: не прочитано строк: "_cp) +
            support::LONG_STR(t.unread_lines) + std::string(", со строки "_cp) +
            support::LONG_STR(t.first_unread_line);
  if (!t.refused.empty()) {
    text += std::string("/Не прочитано строк: "_cp) + support::LONG_STR(static_cast<int>(t.refused.size()));
    for (std::size_t i = 0; i < t.refused.size() && i < kRefusalsNamed; ++i)
      text += std::string("/строка "_cp) + support::LONG_STR(t.refused[i].line) + ": " +
              refusal_reason(t.refused[i]);
    if (t.refused.size() > kRefusalsNamed)
      text +=
          std::string("/и еще "_cp) + support::LONG_STR(static_cast<int>(t.refused.size() - kRefusalsNamed));
  }
  return text;
}

}  // namespace app
