/*
 * Checks terminal_traits, which picks terminal features from TERM, a tmux flag and a colour word,
 * and small_window_notice, which builds the message for a window that is too small. Both are
 * judged by their return values alone, so no terminal is needed.
 */
#include "platform/terminal_term.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(TerminalTraits, WhatIsSentFollowsTheTerminal) {
  struct Row {
    const char* term;
    bool tmux;
    const char* colours;  // the ZUL_COLORS word
    ColorMode colors;
    bool xterm_modes, cursor_shapes, erase_in_colour;
  };
  // The colour word changes the colours and nothing else: "linux" with "16" gets c16 but keeps its
  // other traits. The tmux flag takes xterm_modes from xterm-256color, yet gives "screen" cursor
  // shapes and erasing in colour.
  const Row rows[] = {
      {"xterm-256color", false, "", ColorMode::c16, true, true, true},
      {"xterm-256color", true, "", ColorMode::c16, false, true, true},  // inside tmux: tmux's keys
      {"screen", true, "", ColorMode::c16, false, true, true},          // tmux under its default TERM
      {"screen", false, "", ColorMode::c16, false, false, false},       // GNU screen
      {"tmux-256color", false, "", ColorMode::c16, false, true, true},
      {"rxvt-unicode-256color", false, "", ColorMode::c16, false, true, true},
      {"alacritty", false, "", ColorMode::c16, false, true, true},
      {"linux", false, "", ColorMode::c8, false, false, true},
      {"vt100", false, "", ColorMode::c8, false, false, false},
      {"vt220", false, "", ColorMode::c8, false, false, false},
      {"", false, "", ColorMode::c16, false, false, false},  // TERM unset
      {"dumb", false, "", ColorMode::mono, false, false, false},
      {"linux", false, "16", ColorMode::c16, false, false, true},
      {"xterm", false, "8", ColorMode::c8, true, true, true},
      {"xterm", false, "mono", ColorMode::mono, true, true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "TERM=" << r.term << " tmux " << r.tmux << " colours " << r.colours);
    const TerminalTraits t = terminal_traits(r.term, r.tmux, r.colours);
    EXPECT_EQ(t.colors, r.colors);
    EXPECT_EQ(t.xterm_modes, r.xterm_modes);
    EXPECT_EQ(t.cursor_shapes, r.cursor_shapes);
    EXPECT_EQ(t.erase_in_colour, r.erase_in_colour);
  }
}

TEST(TerminalNotice, AsksFor80x25InTheMiddleOfTheWindow) {
  // The text is 48 characters wide, so (60 - 48) / 2 = 6 columns stay free on the left and it
  // starts at column 7; one line in 20 rows lands on row 10. Widths count characters, not UTF-8
  // bytes. In the 20×10 window three lines take rows 4 to 6, and the 18 characters of the middle
  // one start at column 2.
  EXPECT_EQ(small_window_notice(60, 20),
            "\x1b[0m\x1b[2J\x1b[?25l\x1b[10;7HУвеличьте окно терминала до 80×25 (сейчас 60×20)");
  // A narrow window: the words wrap, each line centred.
  EXPECT_EQ(small_window_notice(20, 10),
            "\x1b[0m\x1b[2J\x1b[?25l"
            "\x1b[4;4HУвеличьте окно"
            "\x1b[5;2Hтерминала до 80×25"
            "\x1b[6;4H(сейчас 20×10)");
  // Too few rows for every line: the ones that fit.
  EXPECT_EQ(small_window_notice(10, 1).find("\x1b[2;"), std::string::npos);
}

}  // namespace
}  // namespace platform
