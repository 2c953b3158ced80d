// Programs on a real terminal: each runs in a tmux session of its own on a private server
// (80x25 unless told, status line off, escape time 10 ms); keys go in by send-keys, the screen
// comes back by capture-pane. Waits poll with a deadline, never sleep a fixed time.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/harness/scratch_dir.h"

namespace tmux_test {

namespace fs = std::filesystem;

// The text in single quotes for sh.
inline std::string quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// What the command prints on standard output.
inline std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* p = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

inline std::string file_text(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Polls until `done` holds, for at most `ms`.
inline bool wait_until(const std::function<bool()>& done, int ms = 5000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// A private tmux server and a scratch directory per test; both go away afterwards.
class TmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    // The server's socket is named after the scratch directory, unique as it is.
    scratch_.emplace("zul-tmux-");
    dir_ = scratch_->path();
    socket_ = dir_.filename().string();
  }
  void TearDown() override {
    if (socket_.empty()) return;
    output_of(tmux() + " kill-server");
    scratch_.reset();
  }

  std::string tmux() const { return "tmux -L " + socket_ + " -f /dev/null"; }

  // Starts session `name` running the shell script at `script`.
  void new_session(const std::string& name, const fs::path& script, int cols = 80, int rows = 25) {
    const std::string cmd = tmux() + " new-session -d -s " + name + " -x " + std::to_string(cols) + " -y " +
                            std::to_string(rows) + " " + quote("sh " + quote(script.string())) +
                            " \\; set -g status off \\; set -s escape-time 10";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }

  // The pane's text (with its SGR sequences when `escapes`).
  std::string capture(const std::string& name, bool escapes = false) {
    return output_of(tmux() + " capture-pane -p " + (escapes ? "-e " : "") + "-t " + name);
  }
  // A tmux format evaluated for the pane, e.g. "#{alternate_on}".
  std::string display(const std::string& name, const std::string& format) {
    std::string s = output_of(tmux() + " display-message -p -t " + name + " " + quote(format));
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  void keys(const std::string& name, const std::string& args) {
    ASSERT_EQ(std::system((tmux() + " send-keys -t " + name + " " + args).c_str()), 0) << args;
  }
  bool shows(const std::string& name, const std::string& text, int ms = 5000) {
    return wait_until([&] { return capture(name).find(text) != std::string::npos; }, ms);
  }

  std::optional<harness::ScratchDir> scratch_;
  std::string socket_;
  fs::path dir_;
};

}  // namespace tmux_test
