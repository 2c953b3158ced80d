// Starting other programs without a shell: fork/exec with the exec failure reported back
// through a close-on-exec pipe, so that "could not start" and "started and failed" differ.
// Arguments, paths and environment values here are host text (UTF-8).
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct SpawnOptions {
  enum class Stream { inherit, null, pipe };
  Stream in = Stream::inherit;   // pipe: ChildProcess::in_fd() writes to the child
  Stream out = Stream::inherit;  // pipe: ChildProcess::out_fd() reads the child's output
  Stream err = Stream::inherit;
  bool search_path = false;  // argv[0] without "/" is looked up in PATH
  std::string cwd;           // empty: the caller's current directory
  std::vector<std::pair<std::string, std::string>>
      set_env;  // added to the environment; the last of a name wins
  // While the child runs, this process ignores SIGINT and SIGQUIT (as a shell waiting for a
  // foreground command does), so that Ctrl-C stops the child only.
  bool ignore_interrupts_while_waiting = false;
};

// How a child ended.
struct ChildExit {
  bool exited = false;  // ended by exit(): `code` holds its exit code
  int code = 0;
  int signal = 0;  // ended by this signal (when not `exited`)
};

// A started child. Non-copyable; the destructor closes the pipes and, if the child was not
// waited for, kills it (SIGTERM) and reaps it.
class ChildProcess {
 public:
  ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ~ChildProcess();

  // Starts argv[0] with the arguments. Returns 0, or the errno of the failed start (the
  // exec's own errno when the program could not be executed).
  int start(const std::vector<std::string>& argv, const SpawnOptions& options);

  bool running() const { return pid_ > 0; }
  int in_fd() const { return in_fd_; }
  int out_fd() const { return out_fd_; }
  int err_fd() const { return err_fd_; }
  void close_in();  // end of the child's input

  // Waits for the end of the child (retrying after signals).
  ChildExit wait();
  // The end of the child if it has ended, without blocking.
  std::optional<ChildExit> try_wait();
  // Ends the child (SIGTERM, then SIGKILL after a short grace) and reaps it.
  void kill_and_reap();
  // Ends the child at once, wherever it is (SIGKILL: nothing of it runs afterwards, as when
  // its machine is switched off but with the written data kept), and reaps it. How it ended:
  // by the signal, or by its own exit when it was over already.
  ChildExit kill_at_once();

 private:
  void close_pipes();
  void restore_interrupts();

  int pid_ = -1;
  int in_fd_ = -1, out_fd_ = -1, err_fd_ = -1;
  bool interrupts_ignored_ = false;
  struct SavedActions;
  std::unique_ptr<SavedActions> saved_;  // SIGINT/SIGQUIT actions before the start
};

// Writes all bytes to a pipe or file; a closed reader gives EPIPE (never SIGPIPE).
// Returns 0 or the errno; `done` gets the bytes written.
int write_all(int fd, std::string_view bytes, std::size_t& done);

struct CaptureResult {
  int start_error = 0;     // errno of a failed start
  bool timed_out = false;  // the child was killed after the time-out
  ChildExit exit;
  std::string out;  // what the child wrote to its standard output
  std::string err;  // and to its standard error
};

// Runs a program to its end, feeding `input` to its standard input and collecting its
// output; a child still running after `timeout` is killed.
CaptureResult run_and_capture(const std::vector<std::string>& argv, const SpawnOptions& options,
                              std::string_view input, std::chrono::milliseconds timeout);

}  // namespace platform
