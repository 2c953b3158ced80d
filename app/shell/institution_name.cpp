#include "app/shell/institution_name.h"

#include "app/session.h"
#include "platform/cp866.h"
#include "support/error_text.h"
#include "support/file_helpers.h"
#include "ui/boxes.h"

namespace app {
namespace {
constexpr std::string_view kNameFile = "nazv";
}  // namespace

std::string institution_name_file() { return session().program_dir + std::string(kNameFile); }

bool save_institution_name(std::string_view name) {
  const std::string file = institution_name_file();
  const int code = support::WRITE_ONE_LINE(name, file);
  if (code == 0) return true;
  ui::WARNING_BOX(std::string("Название не записано в файл "_cp) + file + ": " +
                   support::ERROR_TEXT(static_cast<std::uint16_t>(code)) +
                   std::string(". До выхода из программы действует новое название."_cp));
  return false;
}

}  // namespace app
