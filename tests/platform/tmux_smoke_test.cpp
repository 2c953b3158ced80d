// The terminal console on a real terminal: term_probe runs in a tmux pane; keys go in by
// send-keys, the screen comes back by capture-pane, and after every way out the pane must be
// back on the normal screen, cursor shown, tty modes as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/tmux_test.h"

namespace {

using namespace tmux_test;

const std::string kProbe = std::string(ZUL_BINARY_DIR) + "/tests/term_probe";

class TmuxSmoke : public TmuxTest {
 protected:
  void SetUp() override {
    TmuxTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(fs::exists(kProbe)) << kProbe;
  }

  // Starts the probe in a new session; the pane's shell records the tty modes before and
  // after it, its exit status and its pid, then stays so the pane can be examined. `env`
  // runs the probe under another environment (an env(1) command line).
  void start(const std::string& name, const std::string& mode, int cols = 80, int rows = 25,
             const std::string& env = "") {
    const fs::path d = dir_ / name;
    fs::create_directories(d);
    const std::string script =
        "trap : INT\n"
        "cd " +
        quote(d.string()) +
        "\n"
        "stty -g > before\n" +
        env + (env.empty() ? "" : " ") + "sh -c 'echo $$ > pid; exec \"$0\" \"$@\"' " +
        quote(kProbe) + " " + mode +
        "\n"
        "echo $? > rc.tmp\n"
        "stty -g > after\n"
        "mv rc.tmp rc\n"
        "exec sleep 60\n";
    std::ofstream(d / "run.sh") << script;
    new_session(name, d / "run.sh", cols, rows);
  }

  // To the probe alone, by its pid.
  void send_signal(const std::string& name, const std::string& sig) {
    int pid = 0;
    ASSERT_TRUE(wait_until([&] { return (pid = std::atoi(file_text(dir_ / name / "pid").c_str())) > 0; }));
    ASSERT_EQ(std::system(("kill -" + sig + " " + std::to_string(pid)).c_str()), 0);
  }

  // After the probe ended: its exit status, the text left on the normal screen, and the
  // terminal as it was before.
  void expect_restored(const std::string& name, int want_rc, const std::string& last_words) {
    SCOPED_TRACE(name);
    const fs::path d = dir_ / name;
    ASSERT_TRUE(wait_until([&] { return fs::exists(d / "rc"); })) << capture(name);
    EXPECT_EQ(std::atoi(file_text(d / "rc").c_str()), want_rc);
    EXPECT_EQ(file_text(d / "after"), file_text(d / "before")) << "tty modes differ";
    EXPECT_EQ(display(name, "#{alternate_on} #{cursor_flag}"), "0 1") << "alternate screen, cursor";
    EXPECT_NE(capture(name).find(last_words), std::string::npos) << capture(name);
  }
};

// The rows of decoded keys the probe shows (rows 11..23), as one line.
std::string shown_keys(const std::string& screen) {
  std::istringstream in(screen);
  std::string line, out;
  for (int row = 1; std::getline(in, line); ++row) {
    if (row < 11 || row > 23) continue;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) out += (out.empty() ? "" : " ") + line;
  }
  return out;
}

TEST_F(TmuxSmoke, DrawsTheFrameAndDecodesKeys) {
  start("p", "echo");
  ASSERT_TRUE(shows("p", "Проба терминала")) << capture("p");
  const std::string screen = capture("p");
  EXPECT_NE(screen.find("╔══════════ Проба терминала ═══════════╗"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Кириллица: АБВГДЕЁЖЗ абвгдеёжз"), std::string::npos);
  EXPECT_NE(screen.find("Рамки: ┌─┬─┐ │ ├─┼─┤ └─┴─┘"), std::string::npos);
  EXPECT_NE(screen.find("Стрелки: ↑↓→←"), std::string::npos);
  // The colour row: 16 backgrounds in DOS order arrive as the ANSI colours.
  {
    std::istringstream rows(capture("p", true));
    std::string row;
    for (int i = 0; i < 6; ++i) std::getline(rows, row);
    std::vector<int> backgrounds;
    const std::regex sgr("\x1b\\[([0-9;]*)m");
    for (auto it = std::sregex_iterator(row.begin(), row.end(), sgr); it != std::sregex_iterator(); ++it) {
      std::stringstream params((*it)[1].str());
      for (std::string p; std::getline(params, p, ';');) {
        const int n = std::atoi(p.c_str());
        if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) backgrounds.push_back(n);
      }
    }
    const std::vector<int> want = {40, 44, 42, 46, 41, 45, 43, 47, 100, 104, 102, 106, 101, 105, 103, 107};
    EXPECT_NE(std::search(backgrounds.begin(), backgrounds.end(), want.begin(), want.end()),
              backgrounds.end())
        << row;
  }
  EXPECT_EQ(display("p", "#{cursor_x} #{cursor_y} #{alternate_on}"), "9 9 1");

  // tmux key names and the DOS codes they must give.
  const std::vector<std::pair<std::string, std::string>> table = {
      {"F1", "e59"},     {"F2", "e60"},    {"F3", "e61"},      {"F4", "e62"},       {"F5", "e63"},
      {"F6", "e64"},     {"F7", "e65"},    {"F8", "e66"},      {"F9", "e67"},       {"F10", "e68"},
      {"S-F1", "e84"},   {"C-F2", "e95"},  {"M-F3", "e106"},   {"M-F4", "e107"},    {"M-F6", "e109"},
      {"M-F8", "e111"},  {"Home", "e71"},  {"End", "e79"},     {"Up", "e72"},       {"Down", "e80"},
      {"Left", "e75"},   {"Right", "e77"}, {"PPage", "e73"},   {"NPage", "e81"},    {"IC", "e82"},
      {"DC", "e83"},     {"BTab", "e15"},  {"C-Left", "e115"}, {"C-Right", "e116"}, {"C-Home", "e119"},
      {"C-End", "e117"}, {"M-m", "e50"},   {"M-f", "e33"},     {"M-ь", "e50"},      {"M-а", "e33"},
      {"C-j", "c10"},    {"BSpace", "c8"}, {"C-h", "c8"},      {"M-BSpace", "c127"}, {"Tab", "c9"},
      {"a", "c97"},      {"Z", "c90"},     {"П", "c143"},      {"я", "c239"},        {"ё", "c241"},
      {"═", "c205"},
  };
  std::string args, want;
  for (const auto& [name, code] : table) {
    args += " " + quote(name);
    want += (want.empty() ? "" : " ") + code;
  }
  keys("p", args);
  // Esc alone, then the alternatives: Esc with a digit is an F-key, Esc with an F-key Alt.
  ASSERT_TRUE(shows("p", "Клавиш: " + std::to_string(table.size()))) << capture("p");
  keys("p", "Escape");
  ASSERT_TRUE(shows("p", "Клавиш: " + std::to_string(table.size() + 1))) << capture("p");
  keys("p", "Escape 1 Escape 0 Escape F4");
  want += " c27 e59 e68 e107";
  ASSERT_TRUE(shows("p", "Клавиш: " + std::to_string(table.size() + 4))) << capture("p");
  EXPECT_EQ(shown_keys(capture("p")), want);

  // Given back and taken again: everything is drawn anew, the line left behind stays.
  keys("p", "F12 x");
  ASSERT_TRUE(shows("p", "Клавиш: " + std::to_string(table.size() + 5))) << capture("p");
  EXPECT_NE(capture("p").find("Стрелки: ↑↓→←"), std::string::npos) << capture("p");
  EXPECT_EQ(display("p", "#{alternate_on}"), "1");
  keys("p", "Enter");
  expect_restored("p", 0, "Пауза\nРабота завершена");
}

// A list scrolled by one row goes out as a scroll of the terminal's rows (IND in a scrolling
// region), and the terminal shows the screen: the list moved, the rows beside it in place.
TEST_F(TmuxSmoke, AScrolledListIsRightOnTheTerminal) {
  start("s", "scroll");
  ASSERT_TRUE(shows("s", "Строка 15")) << capture("s");
  const fs::path out = dir_ / "s" / "out";
  ASSERT_EQ(std::system((tmux() + " pipe-pane -O -t s " + quote("cat > " + quote(out.string()))).c_str()), 0);
  for (int i = 0; i < 5; ++i) keys("s", "Down");
  ASSERT_TRUE(shows("s", "Строка 20")) << capture("s");
  std::istringstream rows(capture("s"));
  std::vector<std::string> row(1);
  for (std::string line; std::getline(rows, line);) row.push_back(line);
  ASSERT_GE(row.size(), 20u);
  for (int y = 4; y <= 18; ++y) {
    const std::string n = std::to_string(y + 2);
    EXPECT_EQ(row[y].find("║ Строка " + std::string(y + 2 < 10 ? "0" : "") + n), 3u) << y << ": " << row[y];
    EXPECT_NE(row[y].find("║" + std::string(24, ' ') + "r" + (y < 10 ? "0" : "") + std::to_string(y)),
              std::string::npos)
        << y << ": " << row[y];
  }
  EXPECT_NE(row[3].find("╔═══"), std::string::npos) << row[3];
  EXPECT_NE(row[19].find("╚═══"), std::string::npos) << row[19];
  ASSERT_TRUE(wait_until([&] {
    return file_text(out).find(
               "\x1b"
               "D") != std::string::npos;
  })) << "no IND sent";
  keys("s", "Enter");
  expect_restored("s", 0, "Работа завершена");
}

TEST_F(TmuxSmoke, EveryWayOutRestoresTheTerminal) {
  struct Way {
    std::string name, mode;
    int rc;
    std::string last_words;
  };
  const std::vector<Way> ways = {
      {"normal", "echo", 0, "Работа завершена"},
      {"exception", "throw", 128 + 6, "Ошибка выполнения: необработанное исключение: probe"},
      {"segv", "segv", 128 + 11, "Ошибка выполнения: сигнал 11 (SIGSEGV)"},
      {"ctrlc", "echo", 128 + 2, "Прервано: Ctrl-Break"},
      {"sigterm", "echo", 0, "Завершено по сигналу"},
      {"sighup", "echo", 0, "Завершено по сигналу"},
  };
  for (const Way& w : ways) start(w.name, w.mode);
  for (const Way& w : ways) ASSERT_TRUE(shows(w.name, "Проба терминала")) << w.name;
  for (const Way& w : ways) {
    if (w.name == "ctrlc")
      keys(w.name, "C-c");
    else if (w.name == "sigterm")
      send_signal(w.name, "TERM");
    else if (w.name == "sighup")
      send_signal(w.name, "HUP");
    else
      keys(w.name, "Enter");
  }
  for (const Way& w : ways) expect_restored(w.name, w.rc, w.last_words);
}

// A terminal without the alternate screen (vt100, TERM unset) is never switched to it: the
// program draws on the terminal's screen and leaves it cleared, the cursor shown, the
// words after the end on it.
TEST_F(TmuxSmoke, ATerminalWithoutTheAlternateScreenIsLeftCleared) {
  for (const std::string env : {"env -u TMUX TERM=vt100", "env -u TMUX -u TERM"}) {
    SCOPED_TRACE(env);
    const std::string name = env.find("vt100") != std::string::npos ? "vt100" : "noterm";
    start(name, "echo", 80, 25, env);
    ASSERT_TRUE(shows(name, "Проба терминала")) << capture(name);
    EXPECT_EQ(display(name, "#{alternate_on}"), "0");
    keys(name, "Enter");
    expect_restored(name, 0, "Работа завершена");
    EXPECT_EQ(capture(name).find("Проба терминала"), std::string::npos) << capture(name);
  }
}

TEST_F(TmuxSmoke, SmallWindowShowsANoticeUntilItFits) {
  start("s", "echo", 60, 20);
  ASSERT_TRUE(shows("s", "Увеличьте окно терминала до 80×25 (сейчас 60×20)")) << capture("s");
  keys("s", "a b");  // typed blind: dropped, not acted on
  ASSERT_EQ(std::system((tmux() + " resize-window -t s -x 80 -y 25").c_str()), 0);
  ASSERT_TRUE(shows("s", "Проба терминала")) << capture("s");
  EXPECT_NE(capture("s").find("Клавиш: 0"), std::string::npos) << capture("s");
  EXPECT_EQ(capture("s").find("Увеличьте"), std::string::npos);

  // Larger: the 80x25 screen in the middle.
  ASSERT_EQ(std::system((tmux() + " resize-window -t s -x 100 -y 31").c_str()), 0);
  ASSERT_TRUE(wait_until([&] {
    std::istringstream in(capture("s"));
    std::string line;
    for (int i = 0; i < 5; ++i) std::getline(in, line);  // screen row 2 is terminal row 2 + 3
    return line.rfind(std::string(10 + 2, ' ') + "╔═", 0) == 0;
  })) << capture("s");
  keys("s", "x");
  ASSERT_TRUE(shows("s", "Клавиш: 1")) << capture("s");
  keys("s", "Enter");
  expect_restored("s", 0, "Работа завершена");
}

}  // namespace
