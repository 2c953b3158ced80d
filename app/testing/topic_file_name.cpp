#include "app/testing/topic_file_name.h"

#include "platform/cp866.h"
#include "support/strings.h"

namespace app {

bool plain_topic_file_name(std::string_view name) {
  const std::string plain = support::trimmed(name);
  if (plain == "." || plain == "..") return false;
  for (const char c : plain) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || code < 0x20 || code == 0x7F) return false;
  }
  return true;
}

std::string not_plain_topic_file_name(std::string_view name) {
  return std::string("Недопустимое имя файла темы \""_cp) +
         support::without_controls(support::trimmed(name)) +
         std::string("\": нужно имя файла без каталога, без знаков / \\ :"_cp);
}

}  // namespace app
