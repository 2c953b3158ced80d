#include "platform/installation_file.h"

#include <algorithm>

#include "platform/cp866.h"

namespace platform {

namespace {

constexpr std::string_view kDataDir = "ZUL";
constexpr std::string_view kTeachers = "ZUL_TEACHERS";
// The variables the file may give besides those two.
constexpr std::string_view kSettings[] = {"ZUL_MANAGER_KEY", "ZUL_TESTING_KEY", "ZUL_PRINTER", "ZUL_MEMORY_KB"};

std::string_view trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string line_error(std::size_t number, std::string_view what) {
  return std::string("строка "_cp) + std::to_string(number) + ": " + std::string(what);
}

}  // namespace

const std::string* InstallationFile::setting(std::string_view name) const {
  for (const Value& v : settings)
    if (v.name == name) return &v.value;
  return nullptr;
}

InstallationFile parse_installation_file(std::string_view text) {
  InstallationFile f;
  std::vector<std::string> seen;
  std::size_t number = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view line = trimmed(text.substr(pos, end - pos));
    pos = end + 1;
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      f.errors.push_back(line_error(number, "нет знака \"=\""_cp));
      continue;
    }
    const std::string name(trimmed(line.substr(0, eq)));
    const std::string value = utf8_to_cp866(trimmed(line.substr(eq + 1)));
    const bool known = name == kDataDir || name == kTeachers ||
                       std::find(std::begin(kSettings), std::end(kSettings), name) != std::end(kSettings);
    if (!known) {
      f.errors.push_back(line_error(number, std::string("неизвестная настройка "_cp) + utf8_to_cp866(name)));
      continue;
    }
    if (value.empty()) {
      f.errors.push_back(line_error(number, std::string("пустое значение "_cp) + name));
      continue;
    }
    if (name == kDataDir) {
      if (value.front() != '/')
        f.errors.push_back(line_error(number, "каталог данных должен быть полным путем (от \"/\")"_cp));
      else
        f.data_dirs.push_back(value);
      continue;
    }
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
      f.errors.push_back(line_error(number, std::string("настройка дана второй раз: "_cp) + name));
      continue;
    }
    seen.push_back(name);
    if (name == kTeachers)
      f.teachers = value;
    else
      f.settings.push_back({name, value});
  }
  if (f.data_dirs.empty()) f.errors.emplace_back("не назван ни один каталог данных (ZUL=...)"_cp);
  return f;
}

}  // namespace platform
