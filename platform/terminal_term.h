// Choices the terminal console makes from its environment, as pure functions for tests.
#pragma once

#include <string>
#include <string_view>

#include "platform/vt_renderer.h"

namespace platform {

struct TerminalTraits {
  ColorMode colors = ColorMode::c16;
  // xterm's metaSendsEscape and modifyOtherKeys are asked for (and undone at the end).
  bool xterm_modes = false;
};

// From TERM, whether TMUX is set, and the ZUL_COLORS setting's word ("16", "8", "mono"; ""
// for unset or unknown: by TERM, 8 colours for the Linux console and other 8-colour
// terminals, none for "dumb", 16 otherwise).
TerminalTraits terminal_traits(std::string_view term, bool inside_tmux, std::string_view colors_setting);

// The bytes that clear a window too small for the screen and ask, in its middle, for 80x25.
std::string small_window_notice(int cols, int rows);

}  // namespace platform
