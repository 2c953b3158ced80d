#include "platform/terminal_term.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(TerminalTraits, ColoursAndXtermModesFromTheEnvironment) {
  struct Row {
    const char* term;
    bool tmux;
    const char* setting;
    ColorMode colors;
    bool xterm_modes;
  };
  const Row rows[] = {
      {"xterm-256color", false, "", ColorMode::c16, true},
      {"xterm-256color", true, "", ColorMode::c16, false},  // inside tmux: tmux's keys
      {"screen", false, "", ColorMode::c16, false},
      {"tmux-256color", false, "", ColorMode::c16, false},
      {"linux", false, "", ColorMode::c8, false},
      {"vt220", false, "", ColorMode::c8, true},
      {"dumb", false, "", ColorMode::mono, false},
      {"linux", false, "16", ColorMode::c16, false},
      {"xterm", false, "8", ColorMode::c8, true},
      {"xterm", false, "mono", ColorMode::mono, true},
      {"xterm", false, "bogus", ColorMode::c16, true},
  };
  for (const Row& r : rows) {
    const TerminalTraits t = terminal_traits(r.term, r.tmux, r.setting);
    EXPECT_EQ(t.colors, r.colors) << r.term << " " << r.tmux << " " << r.setting;
    EXPECT_EQ(t.xterm_modes, r.xterm_modes) << r.term << " " << r.tmux << " " << r.setting;
  }
}

TEST(TerminalNotice, AsksFor80x25InTheMiddleOfTheWindow) {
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
