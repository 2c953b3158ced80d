// A one-field form on the real terminal console, for the tmux smoke test of the value
// editor: EDIT_LINE edits a string of 20 characters until Enter or Esc, and the program then
// leaves, printing the CP866 bytes of the text it got on the normal screen:
//   "Байты: 88 A2 A0 AD AE A2" (trailing blanks not shown).
#include <cstdio>
#include <string>

#include "platform/cp866.h"
#include "platform/platform.h"
#include "platform/signals.h"
#include "support/strings.h"
#include "ui/draw.h"
#include "ui/edit_line.h"
#include "ui/toolkit.h"
#include "ui/toolkit_state.h"

int main() {
  platform::install_signal_handlers();
  std::string why;
  std::unique_ptr<platform::Platform> machine = platform::make_real_platform(why);
  if (!machine) {
    std::fprintf(stderr, "edit_probe: %s\n", why.c_str());
    return 2;
  }
  {
    ui::ToolkitState machine_state(*machine, 1u << 20);
    ui::Toolkit& toolkit = machine_state.toolkit();
    toolkit.CLEAR_ON_TYPE = toolkit.STAY_IN_FIELD = true;  // as the program runs

    machine->screen.text_attr = 0x1F;
    machine->screen.clrscr();
    ui::PUT_STRING(2, 3, "Фамилия:"_cp);
    std::string text;
    std::uint16_t key = 0;
    std::uint8_t position = 1;
    bool extended = false;
    ui::EDIT_LINE(12, 3, 20, 0x70, 2, {13, 27}, text, key, position, extended);

    std::string bytes("Байты:"_cp);
    char hex[4];
    for (char c : support::trimmed_right(text)) {
      std::snprintf(hex, sizeof hex, " %02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
      bytes += hex;
    }
    machine->console->print_after_exit(bytes);
  }
  return 0;
}
