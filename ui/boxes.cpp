#include "ui/boxes.h"

namespace ui {

void ERROR_BOX(std::string_view msg) {
  Toolkit& t = toolkit();
  if (t.error_mode != ErrorMode::normal) {
    t.error_flag = true;
    return;
  }
  throw support::FatalExit{std::string(msg)};
}
void WARNING_BOX(std::string_view) {}
void MESSAGE_BOX(std::uint8_t, std::uint8_t, std::uint8_t, std::string_view, std::string_view) {}
std::uint8_t BUTTON_BOX(std::uint8_t, std::uint8_t, std::uint8_t, std::string_view, std::string_view,
                        std::string_view, std::uint8_t default_button) {
  return default_button;
}
bool ASK_YES_NO(std::string_view, bool default_yes) { return default_yes; }
int ASK_YES_NO_ESC(std::string_view, bool default_yes) { return default_yes ? 1 : -1; }
bool CONFIRM_EXIT() { return true; }
bool CONFIRM_DELETE(std::string_view) { return true; }
int CONFIRM_SAVE() { return 1; }
void CTRL_BREAK_EXIT(std::uint8_t, const ExitReason&) {}

ErrorModeScope::ErrorModeScope(ErrorMode mode) : previous_(toolkit().error_mode) {
  toolkit().error_mode = mode;
  toolkit().error_flag = false;
}
ErrorModeScope::~ErrorModeScope() { toolkit().error_mode = previous_; }

BoxErrorReporter::BoxErrorReporter() : scope_(*this) {}
void BoxErrorReporter::fatal(std::string_view message) { ERROR_BOX(message); }
void BoxErrorReporter::warning(std::string_view message) { WARNING_BOX(message); }

}  // namespace ui
