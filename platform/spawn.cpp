#include "platform/spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <optional>

#include "platform/rights.h"

extern char** environ;

namespace platform {

struct ChildProcess::SavedActions {
  struct sigaction int_action {};
  struct sigaction quit_action {};
};

namespace {

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// PATH lookup as execvp does it, done before fork so the child only calls execve. A run with
// borrowed rights does not take its user's PATH: it looks where only root puts programs.
int find_in_path(const std::string& name, std::string& found) {
  const char* path = running_with_borrowed_rights() ? "/usr/bin:/bin" : std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  int err = ENOENT;
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + name;
    struct stat st {};
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      if (::access(candidate.c_str(), X_OK) == 0) {
        found = candidate;
        return 0;
      }
      err = EACCES;
    }
    start = end + 1;
  }
  return err;
}

// Puts `fd` at `target` in the child, without the close-on-exec flag.
bool place_fd(int fd, int target) {
  if (fd == target) return ::fcntl(fd, F_SETFD, 0) == 0;
  return ::dup2(fd, target) == target;
}

// One write with SIGPIPE held back: a reader that went away is EPIPE, never a signal.
ssize_t write_without_sigpipe(int fd, const char* data, std::size_t size) {
  sigset_t pipe_set, old_mask, pending;
  sigemptyset(&pipe_set);
  sigaddset(&pipe_set, SIGPIPE);
  sigemptyset(&pending);
  ::sigpending(&pending);
  const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
  ::pthread_sigmask(SIG_BLOCK, &pipe_set, &old_mask);
  ssize_t n;
  do {
    n = ::write(fd, data, size);
  } while (n < 0 && errno == EINTR);
  const int saved_errno = errno;
  if (n < 0 && saved_errno == EPIPE && !was_pending) {
    const struct timespec zero {};
    while (::sigtimedwait(&pipe_set, nullptr, &zero) < 0 && errno == EINTR) {
    }
  }
  ::pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  errno = saved_errno;
  return n;
}

ChildExit exit_of(int status) {
  ChildExit e;
  if (WIFEXITED(status)) {
    e.exited = true;
    e.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    e.signal = WTERMSIG(status);
  }
  return e;
}

// Everything the child needs to exec, built before fork: after fork the child only calls
// async-signal-safe functions. The argument pointers point into the caller's argv, the
// environment pointers into `environment`.
struct ExecImage {
  std::string program;
  std::vector<char*> args;
  std::vector<std::string> environment;
  std::vector<char*> envp;
};

// This process's environment with the settings of set_env in place of the entries of their
// names; the last setting of a name wins.
std::vector<std::string> child_environment(const SpawnOptions& options) {
  std::vector<std::string> env_strings;
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry(*e);
    bool replaced = false;
    for (const auto& [name, value] : options.set_env)
      if (entry.size() > name.size() && entry.substr(0, name.size()) == name && entry[name.size()] == '=')
        replaced = true;
    if (!replaced) env_strings.emplace_back(entry);
  }
  for (std::size_t i = 0; i < options.set_env.size(); ++i) {
    const auto& [name, value] = options.set_env[i];
    bool later = false;
    for (std::size_t j = i + 1; j < options.set_env.size(); ++j)
      later = later || options.set_env[j].first == name;
    if (!later) env_strings.push_back(name + "=" + value);
  }
  return env_strings;
}

// The program's path (PATH searched when the options ask and the name has no "/"), its
// argument vector and its environment. Returns 0 or the errno of the PATH lookup.
int prepare_exec(const std::vector<std::string>& argv, const SpawnOptions& options, ExecImage& image) {
  image.program = argv[0];
  if (options.search_path && image.program.find('/') == std::string::npos) {
    if (int err = find_in_path(argv[0], image.program)) return err;
  }
  for (const auto& a : argv) image.args.push_back(const_cast<char*>(a.c_str()));
  image.args.push_back(nullptr);
  image.environment = child_environment(options);
  for (auto& e : image.environment) image.envp.push_back(e.data());
  image.envp.push_back(nullptr);
  return 0;
}

// The descriptors around one start: the pipes of the streams the options pipe, /dev/null for
// the streams they silence, and the status pipe through which a failed exec reports its
// errno (its write end closes at a successful exec). Whatever is still open at the end of the
// start is closed.
struct ChildStreams {
  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1}, status[2] = {-1, -1};
  int null_in = -1, null_out = -1;

  ChildStreams() = default;
  ChildStreams(const ChildStreams&) = delete;
  ChildStreams& operator=(const ChildStreams&) = delete;
  ~ChildStreams() {
    for (int* p : {in, out, err, status}) {
      close_fd(p[0]);
      close_fd(p[1]);
    }
    close_fd(null_in);
    close_fd(null_out);
  }

  // Returns 0 or the errno of a pipe that could not be made. A /dev/null that cannot be
  // opened fails the child's start instead.
  int open(const SpawnOptions& options) {
    if ((options.in == SpawnOptions::Stream::pipe && ::pipe2(in, O_CLOEXEC) != 0) ||
        (options.out == SpawnOptions::Stream::pipe && ::pipe2(out, O_CLOEXEC) != 0) ||
        (options.err == SpawnOptions::Stream::pipe && ::pipe2(err, O_CLOEXEC) != 0) ||
        ::pipe2(status, O_CLOEXEC) != 0)
      return errno;
    if (options.in == SpawnOptions::Stream::null) null_in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (options.out == SpawnOptions::Stream::null || options.err == SpawnOptions::Stream::null)
      null_out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    return 0;
  }

  // In the parent after fork: the ends that belong to the child.
  void close_child_ends() {
    close_fd(null_in);
    close_fd(null_out);
    close_fd(in[0]);
    close_fd(out[1]);
    close_fd(err[1]);
    close_fd(status[1]);
  }
};

// SIGINT and SIGQUIT ignored, as a shell does while it waits for a foreground command; their
// actions before are kept in int_was and quit_was.
void ignore_interrupts(struct sigaction& int_was, struct sigaction& quit_was) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &int_was);
  ::sigaction(SIGQUIT, &ignore, &quit_was);
}

// The child after fork: default signal actions and an empty mask, its streams in place, the
// working directory, then exec. When any step fails its errno goes to the status pipe.
// Async-signal-safe calls only.
[[noreturn]] void run_child(const ExecImage& image, const SpawnOptions& options,
                            const ChildStreams& streams) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGXFSZ})
    ::sigaction(sig, &dfl, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  bool ok = true;
  auto stream = [&](SpawnOptions::Stream s, int pipe_end, int null_fd, int target) {
    if (s == SpawnOptions::Stream::pipe)
      ok = ok && place_fd(pipe_end, target);
    else if (s == SpawnOptions::Stream::null)
      ok = ok && null_fd >= 0 && place_fd(null_fd, target);
  };
  stream(options.in, streams.in[0], streams.null_in, 0);
  stream(options.out, streams.out[1], streams.null_out, 1);
  stream(options.err, streams.err[1], streams.null_out, 2);
  if (ok && !options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) ok = false;
  // The program started (the spooler) works with its user's rights, never the lab group's.
  if (ok && !drop_borrowed_rights_in_child()) ok = false;
  if (ok) ::execve(image.program.c_str(), image.args.data(), image.envp.data());
  const int err = errno;
  ssize_t unused = ::write(streams.status[1], &err, sizeof err);
  (void)unused;
  ::_exit(127);
}

// After fork, in the parent: the errno that the child reported when it could not exec
// (ENOEXEC for a report of 0), or nothing when the status pipe closed empty at the exec.
// The status pipe's read end is closed.
std::optional<int> exec_failure(ChildStreams& streams) {
  int child_errno = 0;
  ssize_t n;
  do {
    n = ::read(streams.status[0], &child_errno, sizeof child_errno);
  } while (n < 0 && errno == EINTR);
  close_fd(streams.status[0]);
  if (n != static_cast<ssize_t>(sizeof child_errno)) return std::nullopt;
  return child_errno != 0 ? child_errno : ENOEXEC;
}

// Waits for the end of a child that never ran its program.
void reap(pid_t pid) {
  int status;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

ChildProcess::ChildProcess() = default;

ChildProcess::ChildProcess(ChildProcess&& other) noexcept { *this = std::move(other); }

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    if (running()) kill_and_reap();
    close_pipes();
    restore_interrupts();
    pid_ = std::exchange(other.pid_, -1);
    in_fd_ = std::exchange(other.in_fd_, -1);
    out_fd_ = std::exchange(other.out_fd_, -1);
    err_fd_ = std::exchange(other.err_fd_, -1);
    interrupts_ignored_ = std::exchange(other.interrupts_ignored_, false);
    saved_ = std::move(other.saved_);
  }
  return *this;
}

ChildProcess::~ChildProcess() {
  if (running()) kill_and_reap();
  close_pipes();
  restore_interrupts();
}

void ChildProcess::close_pipes() {
  close_fd(in_fd_);
  close_fd(out_fd_);
  close_fd(err_fd_);
}

void ChildProcess::close_in() { close_fd(in_fd_); }

void ChildProcess::restore_interrupts() {
  if (!interrupts_ignored_) return;
  ::sigaction(SIGINT, &saved_->int_action, nullptr);
  ::sigaction(SIGQUIT, &saved_->quit_action, nullptr);
  interrupts_ignored_ = false;
}

int ChildProcess::start(const std::vector<std::string>& argv, const SpawnOptions& options) {
  if (running()) kill_and_reap();
  close_pipes();
  if (argv.empty() || argv[0].empty()) return ENOENT;

  ExecImage image;
  if (const int err = prepare_exec(argv, options, image)) return err;
  ChildStreams streams;
  if (const int err = streams.open(options)) return err;
  if (options.ignore_interrupts_while_waiting) {
    if (!saved_) saved_ = std::make_unique<SavedActions>();
    ignore_interrupts(saved_->int_action, saved_->quit_action);
    interrupts_ignored_ = true;
  }

  const pid_t pid = ::fork();
  if (pid == 0) run_child(image, options, streams);
  const int fork_errno = errno;
  streams.close_child_ends();
  if (pid < 0) {
    restore_interrupts();
    return fork_errno;
  }
  if (const std::optional<int> exec_errno = exec_failure(streams)) {
    reap(pid);
    restore_interrupts();
    return *exec_errno;
  }
  pid_ = pid;
  in_fd_ = std::exchange(streams.in[1], -1);
  out_fd_ = std::exchange(streams.out[0], -1);
  err_fd_ = std::exchange(streams.err[0], -1);
  return 0;
}

ChildExit ChildProcess::wait() {
  ChildExit result;
  if (!running()) return result;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &status, 0);
  } while (r < 0 && errno == EINTR);
  pid_ = -1;
  restore_interrupts();
  if (r < 0) return result;
  return exit_of(status);
}

std::optional<ChildExit> ChildProcess::try_wait() {
  if (!running()) return ChildExit{};
  int status = 0;
  const pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == 0 || (r < 0 && errno == EINTR)) return std::nullopt;
  pid_ = -1;
  restore_interrupts();
  if (r < 0) return ChildExit{};
  return exit_of(status);
}

void ChildProcess::kill_and_reap() {
  if (!running()) return;
  ::kill(pid_, SIGTERM);
  int status;
  for (int i = 0; i < 100; ++i) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      restore_interrupts();
      return;
    }
    const struct timespec tick { 0, 10'000'000 };
    ::nanosleep(&tick, nullptr);
  }
  ::kill(pid_, SIGKILL);
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  restore_interrupts();
}

ChildExit ChildProcess::kill_at_once() {
  if (running()) ::kill(pid_, SIGKILL);
  return wait();
}

int write_all(int fd, std::string_view bytes, std::size_t& done) {
  done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write_without_sigpipe(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

CaptureResult run_and_capture(const std::vector<std::string>& argv, const SpawnOptions& options,
                              std::string_view input, std::chrono::milliseconds timeout) {
  CaptureResult result;
  SpawnOptions piped = options;
  piped.in = piped.out = piped.err = SpawnOptions::Stream::pipe;
  ChildProcess child;
  result.start_error = child.start(argv, piped);
  if (result.start_error != 0) return result;

  const auto deadline = std::chrono::steady_clock::now() + timeout;
  ::fcntl(child.in_fd(), F_SETFL, ::fcntl(child.in_fd(), F_GETFL) | O_NONBLOCK);
  if (input.empty()) child.close_in();
  bool out_open = true, err_open = true;
  char buffer[4096];
  while (out_open || err_open || child.in_fd() >= 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timed_out = true;
      child.kill_and_reap();
      return result;
    }
    struct pollfd fds[3];
    nfds_t count = 0;
    int in_index = -1, out_index = -1, err_index = -1;
    if (child.in_fd() >= 0) {
      in_index = static_cast<int>(count);
      fds[count++] = {child.in_fd(), POLLOUT, 0};
    }
    if (out_open) {
      out_index = static_cast<int>(count);
      fds[count++] = {child.out_fd(), POLLIN, 0};
    }
    if (err_open) {
      err_index = static_cast<int>(count);
      fds[count++] = {child.err_fd(), POLLIN, 0};
    }
    const int ready = ::poll(fds, count, static_cast<int>(left.count()));
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (in_index >= 0 && fds[in_index].revents != 0) {
      const ssize_t n = write_without_sigpipe(child.in_fd(), input.data(), input.size());
      if (n > 0) input.remove_prefix(static_cast<std::size_t>(n));
      if ((n < 0 && errno != EAGAIN) || input.empty()) child.close_in();
    }
    auto drain = [&](int index, int fd, bool& open, std::string& to) {
      if (index < 0 || fds[index].revents == 0) return;
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0)
        to.append(buffer, static_cast<std::size_t>(n));
      else if (n == 0 || errno != EINTR)
        open = false;
    };
    drain(out_index, child.out_fd(), out_open, result.out);
    drain(err_index, child.err_fd(), err_open, result.err);
  }
  // The output is closed; the child normally ends right after, but may linger.
  while (true) {
    if (auto e = child.try_wait()) {
      result.exit = *e;
      return result;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      result.timed_out = true;
      child.kill_and_reap();
      return result;
    }
    const struct timespec tick { 0, 5'000'000 };
    ::nanosleep(&tick, nullptr);
  }
}

}  // namespace platform
