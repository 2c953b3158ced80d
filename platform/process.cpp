#include "platform/process.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>

#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/rights.h"
#include "platform/spawn.h"

namespace platform {

namespace {

// Gives start failures their DOS exec meaning; errors without a special one here go to the general
// conversion.
int exec_error_to_dos(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return dos::kFileNotFound;
    case ENOMEM:
    case E2BIG: return dos::kNotEnoughMemory;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY: return dos::kAccessDenied;
    case ENOEXEC: return 11;  // invalid format
    default: return dos_error_from_errno(err);
  }
}

// The terminal modes of standard input, given back after the child: a program that died
// without restoring them would leave the wait for Enter in raw mode.
class TerminalModes {
 public:
  // When standard input is no terminal nothing is saved, and restore() does nothing.
  TerminalModes() : saved_(::isatty(0) == 1 && ::tcgetattr(0, &modes_) == 0) {}
  void restore() {
    if (saved_) ::tcsetattr(0, TCSANOW, &modes_);
  }

 private:
  struct termios modes_ {};
  bool saved_;
};

}  // namespace

ExecResult load_and_execute(const std::string& program, const std::vector<std::string>& args) {
  ExecResult result;
  std::vector<std::string> argv;
  argv.push_back(host_path(program));
  for (const auto& a : args) argv.push_back(cp866_to_utf8(a));

  SpawnOptions options;
  options.ignore_interrupts_while_waiting = true;
  TerminalModes modes;
  ChildProcess child;
  if (const int err = child.start(argv, options)) {
    result.dos_error = exec_error_to_dos(err);
    return result;
  }
  const ChildExit e = child.wait();
  modes.restore();
  // A child killed outright (SIGKILL: no handler of its own ran) left the terminal in its
  // screen's modes (the alternate screen, no line wrap, the cursor hidden): given back before
  // the message is written. Every other end restores them itself.
  if (!e.exited && e.signal == SIGKILL && ::isatty(1) == 1) {
    static constexpr char kPlainScreen[] = "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l\r\n";
    [[maybe_unused]] const ssize_t n = ::write(1, kPlainScreen, sizeof kPlainScreen - 1);
  }
  if (e.exited) {
    result.return_code = static_cast<std::uint16_t>(e.code & 0xFF);
  } else {
    const unsigned kind = e.signal == SIGINT ? 1 : 2;
    result.return_code = static_cast<std::uint16_t>(kind << 8);
    result.signal = e.signal;
  }
  return result;
}

std::string own_program_path(const char* argv0) {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n > 0) return utf8_to_cp866(std::string_view(buffer, static_cast<std::size_t>(n)));

  // No /proc: the name the program was started by, found as the shell found it; its user
  // chose that name, so a run with borrowed rights has no path it could trust.
  if (running_with_borrowed_rights()) return {};
  const std::string name = argv0 ? argv0 : "";
  if (name.find('/') == std::string::npos && !name.empty()) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    std::size_t start = 0;
    while (start <= dirs.size() && !dirs.empty()) {
      std::size_t end = dirs.find(':', start);
      if (end == std::string::npos) end = dirs.size();
      std::string dir = dirs.substr(start, end - start);
      if (dir.empty()) dir = ".";
      const std::string candidate = dir + "/" + name;
      struct stat st {};
      if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
          ::access(candidate.c_str(), X_OK) == 0)
        return full_path(utf8_to_cp866(candidate));
      start = end + 1;
    }
  }
  return full_path(utf8_to_cp866(name));
}

}  // namespace platform

namespace platform {

SignalKind signal_kind(int signal) {
  switch (signal) {
    case 0: return SignalKind::none;
    case SIGINT: return SignalKind::interrupt;
    case SIGKILL: return SignalKind::killed;
    case SIGSEGV:
    case SIGBUS:
    case SIGILL:
    case SIGFPE:
    case SIGABRT: return SignalKind::crashed;
    case SIGTERM:
    case SIGHUP: return SignalKind::terminated;
    default: return SignalKind::other;
  }
}

std::string station_name() {
  char host[256] = {};
  std::string name = ::gethostname(host, sizeof host - 1) == 0 ? std::string(host) : std::string();
  if (const char* tty = ::isatty(0) == 1 ? ::ttyname(0) : nullptr) {
    std::string device(tty);
    if (device.rfind("/dev/", 0) == 0) device.erase(0, 5);
    name += ":" + device;
  }
  return utf8_to_cp866(name);
}

}  // namespace platform
