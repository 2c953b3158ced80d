#include "app/shell/station_rights.h"

#include "app/shell/command_line.h"
#include "platform/cp866.h"
#include "platform/rights.h"

namespace app {

GrantedRights granted_rights(Mode asked, bool proof_reading_asked, bool teacher) {
  GrantedRights g{asked, proof_reading_asked, {}};
  if (teacher) return g;
  if (asked == Mode::manager) {
    g.mode = Mode::testing;
    g.refusals.push_back(
        std::string("Режим менеджера - только для преподавателей. Открыто рабочее место тестирования."_cp));
  }
  if (proof_reading_asked) {
    g.proof_reading = false;
    g.refusals.push_back(
        std::string("Режим проверки тем - только для преподавателей. Тест идет как обычно."_cp));
  }
  return g;
}

std::optional<std::string> served_data_directory(const std::string& given, const std::vector<std::string>& served) {
  const std::optional<std::string> wanted = platform::canonical_directory(given);
  if (!wanted) return std::nullopt;
  for (const std::string& dir : served)
    if (platform::canonical_directory(dir) == wanted) return with_trailing_separator(*wanted);
  return std::nullopt;
}

}  // namespace app
