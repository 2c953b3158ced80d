// The installed programs on a real terminal: each runs in a tmux pane of its own (80x25),
// keys go in by send-keys, the screen comes back by capture-pane. The pane's shell writes the
// program's exit status to a file and stays, so what the program left can be read.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/harness/tmux_test.h"

namespace e2e {

namespace fs = std::filesystem;

class TmuxTest : public tmux_test::TmuxTest {
 protected:
  // Runs the command line (already quoted) in a new pane `name`; its exit status lands in
  // dir/name.rc when it ends.
  void start(const std::string& name, const std::string& command) {
    const fs::path script = dir_ / (name + ".sh");
    // The shell ignores the Ctrl-C that the terminal sends to its whole foreground group.
    std::ofstream(script) << "trap : INT\n"
                          << "cd " << tmux_test::quote(dir_.string()) << "\n"
                          << command << "\n"
                          << "echo $? > " << tmux_test::quote((dir_ / (name + ".rc.tmp")).string()) << "\n"
                          << "mv " << tmux_test::quote((dir_ / (name + ".rc.tmp")).string()) << " "
                          << tmux_test::quote((dir_ / (name + ".rc")).string()) << "\n"
                          << "exec sleep 60\n";
    new_session(name, script);
  }

  std::string screen(const std::string& name) { return capture(name); }
  // The exit status once the command has ended; -1 when it did not end in time.
  int exit_status(const std::string& name, int ms = 5000) {
    const fs::path rc = dir_ / (name + ".rc");
    if (!tmux_test::wait_until([&] { return fs::exists(rc); }, ms)) return -1;
    return std::atoi(tmux_test::file_text(rc).c_str());
  }
};

// The installation as built (ZUL_PROGRAM_DIR) on a fresh, empty data directory dir/data.
class InstallationTest : public TmuxTest {
 protected:
  void SetUp() override {
    TmuxTest::SetUp();
    if (IsSkipped()) return;
    for (const char* program : {"Zul_MAIN.PRG", "mgrstart", "teststart"})
      ASSERT_TRUE(fs::exists(program_dir() / program)) << "build the installation first: " << program;
    data_ = dir_ / "data";
    fs::create_directory(data_);
  }
  static fs::path program_dir() { return ZUL_PROGRAM_DIR; }
  // The command line of a launcher ("mgrstart" or "teststart") on the data directory.
  std::string launcher(const char* which) const {
    return tmux_test::quote((program_dir() / which).string()) + " " + tmux_test::quote(data_.string());
  }

  fs::path data_;
};

}  // namespace e2e
