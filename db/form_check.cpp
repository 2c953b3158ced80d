#include "db/form_check.h"

#include <vector>

#include "db/table.h"
#include "db/table_parse.h"
#include "platform/cp866.h"
#include "support/file_access.h"
#include "support/numbers.h"

namespace db {
namespace {

constexpr char kCtrlZ = 0x1A;

// The lines as the text reader gives them: each ends at CR LF, LF or CR; the text ends at
// the first Ctrl-Z, whose position is kept in `end_mark` (npos for none).
std::vector<std::string_view> text_lines(std::string_view bytes, std::size_t& end_mark) {
  end_mark = bytes.find(kCtrlZ);
  const std::string_view text = bytes.substr(0, end_mark);
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

bool is_control(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 && c != '\t';
}

}  // namespace

FormDamage judge_form_text(std::string_view bytes) {
  std::size_t end_mark = std::string_view::npos;
  const std::vector<std::string_view> lines = text_lines(bytes, end_mark);
  if (end_mark != std::string_view::npos) {
    const bool starts_line = end_mark == 0 || bytes[end_mark - 1] == '\n' || bytes[end_mark - 1] == '\r';
    for (std::size_t i = end_mark; i < bytes.size(); ++i)
      if (bytes[i] != kCtrlZ && bytes[i] != '\r' && bytes[i] != '\n')
        return {FormFault::cut, static_cast<int>(lines.size()) + (starts_line ? 1 : 0)};
  }
  int fields = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const int number = static_cast<int>(l) + 1;
    for (char c : lines[l])
      if (is_control(c)) return {FormFault::control_byte, number};
    if (lines[l].size() > static_cast<std::size_t>(kTableLineLength)) return {FormFault::long_line, number};
    if (l == 0) continue;  // the title
    for (const WrittenField& w : parse_template_line(lines[l], number)) fields += w.bad ? 0 : 1;
  }
  if (lines.size() < 2) return {FormFault::empty, 0};
  if (fields == 0) return {FormFault::no_field, 0};
  return {};
}

std::optional<FormDamage> judge_form_file(std::string_view path) {
  constexpr std::size_t kMostRead = 65536;
  support::DosFile file;
  if (file.assign_and_reset_for_reading(path, 1) != 0) return std::nullopt;
  std::string bytes(kMostRead, '\0');
  std::size_t done = 0;
  if (file.read_records(bytes.data(), bytes.size(), done) != 0) return std::nullopt;
  bytes.resize(done);
  return judge_form_text(bytes);
}

std::string form_damage_text(const FormDamage& damage) {
  const std::string in_line = std::string(" в строке "_cp) + support::LONG_STR(damage.line);
  switch (damage.fault) {
    case FormFault::none: return {};
    case FormFault::empty: return std::string("пустой файл формы"_cp);
    case FormFault::control_byte:
      return std::string("управляющий символ"_cp) + in_line + std::string(": файл не текстовый"_cp);
    case FormFault::cut:
      return std::string("знак конца файла (Ctrl-Z)"_cp) + in_line + std::string(", за ним ещё текст"_cp);
    case FormFault::long_line: return std::string("строка длиннее 79 символов"_cp) + in_line;
    case FormFault::no_field: return std::string("в форме нет ни одного поля"_cp);
  }
  return {};
}

}  // namespace db
