// The installed programs on a real terminal: each runs in a tmux pane of its own (80x25),
// keys go in by send-keys, the screen comes back by capture-pane. The pane's shell writes the
// program's exit status to a file and stays, so what the program left can be read.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace e2e {

namespace fs = std::filesystem;

inline std::string quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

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

class TmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    socket_ = "zul-e2e-" + std::to_string(std::random_device{}());
    dir_ = fs::temp_directory_path() / socket_;
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (socket_.empty()) return;
    output_of(tmux() + " kill-server");
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string tmux() const { return "tmux -L " + socket_ + " -f /dev/null"; }

  // Runs the command line (already quoted) in a new pane `name`; its exit status lands in
  // dir/name.rc when it ends.
  void start(const std::string& name, const std::string& command) {
    const fs::path script = dir_ / (name + ".sh");
    // The shell ignores the Ctrl-C that the terminal sends to its whole foreground group.
    std::ofstream(script) << "trap : INT\n"
                          << "cd " << quote(dir_.string()) << "\n"
                          << command << "\n"
                          << "echo $? > " << quote((dir_ / (name + ".rc.tmp")).string()) << "\n"
                          << "mv " << quote((dir_ / (name + ".rc.tmp")).string()) << " "
                          << quote((dir_ / (name + ".rc")).string()) << "\n"
                          << "exec sleep 60\n";
    const std::string cmd = tmux() + " new-session -d -s " + name + " -x 80 -y 25 " +
                            quote("sh " + quote(script.string())) + " \\; set -g status off \\; set -s escape-time 10";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }

  std::string screen(const std::string& name) { return output_of(tmux() + " capture-pane -p -t " + name); }
  bool shows(const std::string& name, const std::string& text, int ms = 5000) {
    return wait_until([&] { return screen(name).find(text) != std::string::npos; }, ms);
  }
  void keys(const std::string& name, const std::string& args) {
    ASSERT_EQ(std::system((tmux() + " send-keys -t " + name + " " + args).c_str()), 0) << args;
  }
  // The exit status once the command has ended; -1 when it did not end in time.
  int exit_status(const std::string& name, int ms = 5000) {
    const fs::path rc = dir_ / (name + ".rc");
    if (!wait_until([&] { return fs::exists(rc); }, ms)) return -1;
    return std::atoi(file_text(rc).c_str());
  }

  std::string socket_;
  fs::path dir_;
};

}  // namespace e2e
