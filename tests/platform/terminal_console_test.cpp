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
    bool xterm_modes, cursor_shapes, erase_in_colour, alternate_screen;
  };
  const Row rows[] = {
      {"xterm-256color", false, "", ColorMode::c16, true, true, true, true},
      {"xterm-256color", true, "", ColorMode::c16, false, true, true, true},  // inside tmux: tmux's keys
      {"screen", true, "", ColorMode::c16, false, true, true, true},          // tmux under its default TERM
      {"screen", false, "", ColorMode::c16, false, false, false, true},       // GNU screen
      {"tmux-256color", false, "", ColorMode::c16, false, true, true, true},
      {"rxvt-unicode-256color", false, "", ColorMode::c16, false, true, true, true},
      {"alacritty", false, "", ColorMode::c16, false, true, true, true},
      {"linux", false, "", ColorMode::c8, false, false, true, false},
      {"vt100", false, "", ColorMode::c8, false, false, false, false},
      {"vt220", false, "", ColorMode::c8, false, false, false, false},
      {"", false, "", ColorMode::c16, false, false, false, false},  // TERM unset
      {"dumb", false, "", ColorMode::mono, false, false, false, false},
      {"linux", false, "16", ColorMode::c16, false, false, true, false},
      {"xterm", false, "8", ColorMode::c8, true, true, true, true},
      {"xterm", false, "mono", ColorMode::mono, true, true, true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "TERM=" << r.term << " tmux " << r.tmux << " colours " << r.colours);
    const TerminalTraits t = terminal_traits(r.term, r.tmux, r.colours);
    EXPECT_EQ(t.colors, r.colors);
    EXPECT_EQ(t.xterm_modes, r.xterm_modes);
    EXPECT_EQ(t.cursor_shapes, r.cursor_shapes);
    EXPECT_EQ(t.erase_in_colour, r.erase_in_colour);
    EXPECT_EQ(t.alternate_screen, r.alternate_screen);
  }
}

// Whatever the terminal, the end undoes each private mode the start set, in the opposite
// way; a terminal without the alternate screen is never sent it and is left cleared.
TEST(TerminalTraits, TheEndUndoesEveryModeTheStartSet) {
  for (const char* term : {"xterm-256color", "screen", "tmux-256color", "linux", "vt100", "", "dumb"}) {
    SCOPED_TRACE(::testing::Message() << "TERM=" << term);
    const TerminalTraits t = terminal_traits(term, false, "");
    const std::string start = start_sequence(t), stop = stop_sequence(t);
    for (std::size_t at = start.find("\x1b["); at != std::string::npos; at = start.find("\x1b[", at + 1)) {
      const std::size_t end = start.find_first_of("hlm", at);
      ASSERT_NE(end, std::string::npos);
      std::string undo = start.substr(at, end - at + 1);
      if (undo == "\x1b[>4;1m") undo = "\x1b[>4m";  // modifyOtherKeys back to its default
      else undo.back() = undo.back() == 'h' ? 'l' : 'h';
      EXPECT_NE(stop.find(undo), std::string::npos) << "undo of " << start.substr(at + 1, end - at);
    }
    EXPECT_EQ(start.find("1049") == std::string::npos, !t.alternate_screen);
    EXPECT_EQ(stop.find("1049") == std::string::npos, !t.alternate_screen);
    if (!t.alternate_screen) {
      EXPECT_NE(stop.find("\x1b[0m\x1b[?25h"), std::string::npos) << "default colours, the cursor shown";
      EXPECT_EQ(stop.substr(stop.size() - 7), "\x1b[2J\x1b[H");
    }
    EXPECT_EQ(stop.substr(0, 3), "\x1b[r");
  }
  EXPECT_EQ(start_sequence(terminal_traits("vt100", false, "")), "\x1b[?7l\x1b[?25l");
  EXPECT_EQ(start_sequence(terminal_traits("", false, "")), "\x1b[?7l\x1b[?25l");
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
