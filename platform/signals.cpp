#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string_view>

#include "platform/terminal_signals.h"

namespace platform {
namespace {

// Everything a signal handler touches is here: lock-free atomics and plain buffers that are
// complete before they are published.
std::atomic<int> g_sequence{0};
std::atomic<int> g_break_seq{0};  // 0: none pending; else the order in which it came
std::atomic<int> g_term_seq{0};

std::atomic<int> g_wake_read{-1};
std::atomic<int> g_wake_write{-1};

constexpr std::size_t kRestoreCapacity = 512;
char g_restore_bytes[kRestoreCapacity];
std::atomic<std::size_t> g_restore_length{0};
std::atomic<int> g_tty_fd{-1};
termios g_saved_modes;
// True only when g_saved_modes is complete and g_tty_fd holds a descriptor.
std::atomic<bool> g_have_modes{false};

// Signals whose default action ends the process: a crash (the emergency restore, a run-time
// error line, the end by the same signal) ...
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGTRAP, SIGSYS, SIGXCPU};
// ... or a request to end, taken as SIGTERM is (the exit routine runs).
constexpr int kEndRequests[] = {SIGTERM,   SIGHUP,  SIGUSR1, SIGUSR2, SIGALRM,
                                SIGVTALRM, SIGPROF, SIGPWR,  SIGPOLL};

void write_all(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

// Formatting without the allocator, for use inside signal handlers.
class LineBuffer {
 public:
  // Bytes past the capacity of buf_ are dropped, so a long exception text is cut short.
  void add(std::string_view s) {
    for (char c : s)
      if (len_ < sizeof buf_) buf_[len_++] = c;
  }
  // Digits are produced lowest first and added in reverse: 31 in base 16 with min_digits 8 gives
  // F, 1 and six zeros, printed as 0000001F.
  void add_number(unsigned long long v, unsigned base = 10, int min_digits = 1) {
    char digits[24];
    int n = 0;
    do {
      digits[n++] = "0123456789ABCDEF"[v % base];
      v /= base;
    } while (v != 0 && n < 24);
    while (n < min_digits && n < 24) digits[n++] = '0';
    while (n > 0) add(std::string_view(&digits[--n], 1));
  }
  void write_to(int fd) const { write_all(fd, buf_, len_); }

 private:
  char buf_[256];
  std::size_t len_ = 0;
};

int message_fd() {
  const int tty = g_tty_fd.load();
  return tty >= 0 ? tty : STDERR_FILENO;
}

const char* signal_name(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    case SIGQUIT: return "SIGQUIT";
    case SIGTRAP: return "SIGTRAP";
    case SIGSYS: return "SIGSYS";
    case SIGXCPU: return "SIGXCPU";
    default: return "";
  }
}

void on_interrupt(int sig) {
  // The interrupted code may be about to read errno, and the pipe write can change it.
  const int saved_errno = errno;
  const int seq = ++g_sequence;
  std::atomic<int>& slot = sig == SIGINT ? g_break_seq : g_term_seq;
  int expected = 0;
  slot.compare_exchange_strong(expected, seq);  // an older one of the same kind stays
  wake_from_signal();
  errno = saved_errno;
}

[[noreturn]] void die_by(int sig) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  // A signal is blocked while its own handler runs, so without this raise would leave it pending
  // and _exit would end the process with a plain exit code.
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);  // the default action of every signal used here ends the process
}

void on_crash(int sig, siginfo_t* info, void*) {
  run_emergency_restore();
  LineBuffer line;
  line.add("\r\nОшибка выполнения: сигнал ");
  line.add_number(static_cast<unsigned>(sig));
  line.add(" (");
  line.add(signal_name(sig));
  line.add(")");
  // A positive si_code means the kernel raised the signal for a fault; one sent by kill or raise
  // carries no fault address.
  if (info && info->si_code > 0 && (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL)) {
    line.add(", адрес ");
    line.add_number(reinterpret_cast<std::uintptr_t>(info->si_addr), 16, 8);
  }
  line.add("\r\n");
  line.write_to(message_fd());
  die_by(sig);
}

void on_uncaught_exception() {
  run_emergency_restore();
  LineBuffer line;
  line.add("\r\nОшибка выполнения: необработанное исключение");
  // Null when terminate was called with no exception being handled; the rethrow serves only to
  // reach what().
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      line.add(": ");
      line.add(ex.what());
    } catch (...) {
    }
  }
  line.add("\r\n");
  line.write_to(message_fd());
  // die_by resets SIGABRT to its default first, so on_crash does not print a second error line.
  die_by(SIGABRT);
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

}  // namespace

void install_signal_handlers() {
  g_break_seq = 0;
  g_term_seq = 0;
  g_sequence = 0;
  wake_fd();
  drain_wake_fd();
  // No SA_RESTART: a key wait must return when Ctrl-Break or a termination request comes.
  install(SIGINT, on_interrupt, 0);
  for (int sig : kEndRequests) install(sig, on_interrupt, 0);
  // A write past the file-size limit (RLIMIT_FSIZE) fails with EFBIG, an ordinary write error
  // with its message, instead of ending the process where it stands.
  install(SIGXFSZ, SIG_IGN, 0);
  for (int sig : kCrashSignals) {
    struct sigaction sa {};
    sa.sa_sigaction = on_crash;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigaction(sig, &sa, nullptr);
  }
  std::set_terminate(on_uncaught_exception);
}

// The lower order number wins: SIGINT as 1, SIGTERM as 2 and SIGINT again as 3 leave the slots at
// 1 and 2, so ctrl_break is returned first and terminate by the next call.
Interrupt take_interrupt() {
  const int b = g_break_seq.load(), t = g_term_seq.load();
  if (b == 0 && t == 0) return Interrupt::none;
  if (b != 0 && (t == 0 || b < t)) {
    g_break_seq.store(0);
    return Interrupt::ctrl_break;
  }
  g_term_seq.store(0);
  return Interrupt::terminate;
}

bool interrupt_pending() { return g_break_seq.load() != 0 || g_term_seq.load() != 0; }

// Shares the handler's path, so the request is ordered among real signals and wakes a waiting
// poll.
void note_terminate() { on_interrupt(SIGTERM); }

void set_emergency_restore(const std::string& bytes) {
  g_restore_length.store(0);  // unpublish before the buffer changes
  // Bytes beyond kRestoreCapacity are cut; an empty string leaves nothing to write.
  const std::size_t n = std::min(bytes.size(), kRestoreCapacity);
  std::memcpy(g_restore_bytes, bytes.data(), n);
  g_restore_length.store(n);
}

void set_emergency_terminal(int tty_fd, const termios* saved) {
  // Withdrawn before the copy, so a crash in the middle of it cannot apply half-written modes.
  g_have_modes.store(false);
  if (saved) g_saved_modes = *saved;
  g_tty_fd.store(tty_fd);
  g_have_modes.store(saved != nullptr && tty_fd >= 0);
}

void run_emergency_restore() {
  // Taken once: a crash inside the restore itself must not loop.
  const std::size_t n = g_restore_length.exchange(0);
  const int fd = message_fd();
  if (n > 0) write_all(fd, g_restore_bytes, n);
  if (g_have_modes.exchange(false)) tcsetattr(fd, TCSANOW, &g_saved_modes);
}

int wake_fd() {
  if (g_wake_read.load() < 0) {
    int p[2];
    // Non-blocking at both ends: a handler must not hang on a full pipe, and drain_wake_fd stops
    // when the pipe is empty.
    if (pipe2(p, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
    g_wake_write.store(p[1]);
    g_wake_read.store(p[0]);
  }
  return g_wake_read.load();
}

void drain_wake_fd() {
  const int fd = g_wake_read.load();
  if (fd < 0) return;
  char buf[64];
  while (::read(fd, buf, sizeof buf) > 0) {
  }
}

void wake_from_signal() {
  const int fd = g_wake_write.load();
  if (fd < 0) return;
  const char c = 1;
  [[maybe_unused]] ssize_t w = ::write(fd, &c, 1);  // a full pipe is awake already
}

// Death by signal runs no destructors or atexit functions, so cleanup has to be finished before
// this call.
void exit_as_interrupted() { die_by(SIGINT); }

}  // namespace platform
