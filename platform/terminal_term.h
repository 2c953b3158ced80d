// Choices the terminal console makes from its environment, as pure functions for tests.
#pragma once

#include <string>
#include <string_view>

#include "platform/vt_renderer.h"

namespace platform {

// What is sent to a terminal is what it has, judged by TERM (and TMUX, since tmux passes its
// own TERM names): an unset TERM, vt100, the Linux console and unknown names get only what
// every VT terminal does (cursor moves, SGR colours, erase).
struct TerminalTraits {
  ColorMode colors = ColorMode::c16;
  // xterm's metaSendsEscape and modifyOtherKeys are asked for (and undone at the end): xterm
  // itself (TERM xterm*) outside tmux.
  bool xterm_modes = false;
  // The cursor shape by DECSCUSR: xterm and the emulators that took it over, tmux.
  bool cursor_shapes = false;
  // Erasing fills with the current background colour (back-colour erase): the same, and the
  // Linux console; GNU screen (without tmux) does not by default.
  bool erase_in_colour = false;
  // xterm's alternate screen (?1049), left at the end with the terminal's own contents back:
  // xterm and the emulators above, tmux, GNU screen. Elsewhere the program draws on the
  // terminal's screen and clears it at the end.
  bool alternate_screen = false;
};

// From TERM, whether TMUX is set, and the ZUL_COLORS setting's word ("16", "8", "mono"; ""
// for unset or unknown: by TERM, 8 colours for the Linux console and other 8-colour
// terminals, none for "dumb", 16 otherwise).
TerminalTraits terminal_traits(std::string_view term, bool inside_tmux, std::string_view colors_setting);

// What the console sends on taking the terminal (the alternate screen where there is one,
// autowrap off, the cursor hidden, xterm's key modes) and on giving it back: every mode set
// undone, the scrolling region, the colours and the cursor's shape reset, and without the
// alternate screen the screen cleared with the cursor at its top left.
std::string start_sequence(const TerminalTraits& t);
std::string stop_sequence(const TerminalTraits& t);

// The bytes that clear a window too small for the screen and ask, in its middle, for 80x25.
std::string small_window_notice(int cols, int rows);

}  // namespace platform
