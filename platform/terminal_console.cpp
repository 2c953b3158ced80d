// The console on the controlling terminal: raw keyboard, our VT renderer, window size.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/environment.h"
#include "platform/signals.h"
#include "platform/terminal_signals.h"
#include "platform/terminal_term.h"
#include "platform/vt_renderer.h"

namespace platform {
namespace {

// A lone ESC is the Esc key when nothing follows it within this time; a terminal sends the
// rest of a sequence in one go, far quicker.
constexpr int kEscapeWaitMs = 25;
// A longer paste stays queued in the terminal; the next poll reports it at once.
constexpr std::size_t kReadChunk = 512;

std::atomic<bool> g_resized{false};

// Runs as a signal handler, so it only notes the change; wait_key() does the measuring and
// drawing. The flag is set before the wake-up, so a woken loop finds it set.
void on_winch(int) {
  g_resized.store(true);
  wake_from_signal();
}

std::int64_t monotonic_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

class TerminalConsole final : public Console {
 public:
  TerminalConsole(int fd, const termios& saved, const TerminalTraits& traits)
      : fd_(fd), saved_(saved), traits_(traits) {
    enter();
  }
  ~TerminalConsole() override {
    restore();
    ::close(fd_);
  }
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  // After a restore(), enter() first redraws the old frame; the new one then goes out as a
  // difference from it.
  void present(const TextScreen& screen) override {
    enter();
    screen_ = Frame::of(screen);
    have_screen_ = true;
    draw();
  }

  // Returns nothing on a time-out or a pending interrupt; a negative `timeout_ms` waits without
  // limit. Each round looks at the flags and the bytes already read before it polls, since poll()
  // knows nothing of what is in pending_.
  std::optional<Key> wait_key(int timeout_ms) override {
    enter();
    const std::int64_t deadline = timeout_ms < 0 ? -1 : monotonic_ms() + timeout_ms;
    for (;;) {
      if (gone_) return Key{ascii::kEsc, false};
      if (interrupt_pending()) return std::nullopt;
      // Taking and clearing the flag in one step loses no signal: one that arrives later sets it
      // again and wakes the poll below.
      if (g_resized.exchange(false)) on_resize();
      if (auto key = next_key(false)) {
        if (fits()) return key;
        continue;  // typed blind under the notice: dropped
      }

      int wait;
      if (!pending_.empty()) {
        // An unfinished sequence gets its full 25 ms, even when the caller's deadline is nearer.
        wait = kEscapeWaitMs;
      } else if (deadline < 0) {
        wait = -1;
      } else {
        const std::int64_t left = deadline - monotonic_ms();
        if (left <= 0) return std::nullopt;
        wait = static_cast<int>(left);
      }
      // The wake descriptor covers a signal that lands between the checks above and poll(): it is
      // readable by then, so poll() returns at once.
      pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_fd(), POLLIN, 0}};
      const int n = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, wait);
      if (n < 0) {
        if (errno == EINTR) continue;
        gone_ = true;
        continue;
      }
      if (n == 0) {
        if (pending_.empty()) return std::nullopt;
        // Decoding with `at_end` true stops waiting for more bytes, which turns a lone ESC into
        // the Esc key.
        if (auto key = next_key(true); key && fits()) return key;  // the escape time ran out
        continue;
      }
      // Left undrained, the descriptor would stay readable and the loop would spin.
      if (fds[1].revents) drain_wake_fd();
      // A hang-up or error is read as well: the failing read is what sets gone_ and ends the wait.
      if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) read_input();
    }
  }

  bool key_waiting() override {
    enter();
    pollfd fd{fd_, POLLIN, 0};
    if (::poll(&fd, 1, 0) > 0) read_input();
    for (;;) {
      if (pending_.empty()) return false;  // a hung-up terminal has none either
      const DecodeResult r = decode_key(pending_, false);
      if (r.kind != DecodeResult::Kind::ignored) return true;  // a key, or one on its way
      pending_.erase(0, r.consumed);
    }
  }

  void restore() override {
    if (!entered_) return;
    entered_ = false;
    write_all(stop_sequence(traits_));
    tcsetattr(fd_, TCSADRAIN, &saved_);
    sigaction(SIGWINCH, &old_winch_, nullptr);
    set_emergency_restore("");
    set_emergency_terminal(-1, nullptr);
    previous_valid_ = false;
    notice_shown_ = false;
  }

  void print_after_exit(const std::string& cp866_text) override {
    // Leaves the alternate screen first; text written there would vanish with it.
    restore();
    std::string text = cp866_to_utf8(cp866_text);
    if (text.empty() || text.back() != '\n') text += '\n';
    write_all(text);
  }

 private:
  void enter() {
    if (entered_ || gone_) return;
    termios raw = saved_;
    cfmakeraw(&raw);
    raw.c_lflag |= ISIG;  // Ctrl-C stays SIGINT: that is Ctrl-Break
    raw.c_cc[VINTR] = saved_.c_cc[VINTR] == _POSIX_VDISABLE ? 0x03 : saved_.c_cc[VINTR];
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;  // Ctrl-\ and Ctrl-Z are keys, not job control
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(fd_, TCSADRAIN, &raw) != 0) {
      gone_ = true;
      return;
    }
    entered_ = true;
    set_emergency_terminal(fd_, &saved_);
    set_emergency_restore(stop_sequence(traits_));

    struct sigaction sa {};
    sa.sa_handler = on_winch;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: the key wait must see the new size
    sigaction(SIGWINCH, &sa, &old_winch_);
    g_resized.store(false);
    wake_fd();

    write_all(start_sequence(traits_));
    read_size();
    previous_valid_ = false;
    notice_shown_ = false;
    if (have_screen_) draw();
  }

  void read_size() {
    winsize ws{};
    if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
      cols_ = ws.ws_col;
      rows_ = ws.ws_row;
    } else {
      // A terminal that reports no size, or zeros, is taken to have exactly the needed one, so
      // fits() holds and the screen is drawn.
      cols_ = TextScreen::kColumns;
      rows_ = TextScreen::kRows;
    }
  }

  void on_resize() {
    const int old_cols = cols_, old_rows = rows_;
    const bool fitted = fits();
    read_size();
    if (cols_ == old_cols && rows_ == old_rows) return;
    // Keys typed blind under the notice are dropped, also those not read before it went.
    if (!fitted && fits()) {
      // Both places are emptied: bytes already read here, and those still in the kernel's input
      // queue.
      pending_.clear();
      tcflush(fd_, TCIFLUSH);
    }
    // The old picture may have been cut or shifted and the margins differ, so nothing of it is
    // reused.
    previous_valid_ = false;
    notice_shown_ = false;
    if (have_screen_) draw();
  }

  bool fits() const { return cols_ >= TextScreen::kColumns && rows_ >= TextScreen::kRows; }

  void draw() {
    if (!fits()) {
      if (!notice_shown_) write_all(small_window_notice(cols_, rows_));
      notice_shown_ = true;
      previous_valid_ = false;  // once it fits, everything is drawn again
      return;
    }
    RenderOptions options;
    options.colors = traits_.colors;
    options.cursor_shapes = traits_.cursor_shapes;
    options.erase_in_colour = traits_.erase_in_colour;
    options.fills_terminal = cols_ == TextScreen::kColumns && rows_ == TextScreen::kRows;
    options.left = (cols_ - TextScreen::kColumns) / 2;
    options.top = (rows_ - TextScreen::kRows) / 2;
    const std::string bytes = render_frame(previous_valid_ ? &previous_ : nullptr, screen_, options);
    write_all(bytes);
    previous_ = screen_;
    previous_valid_ = true;
  }

  // Decodes the next key from the bytes read so far, dropping sequences that give none.
  std::optional<Key> next_key(bool at_end) {
    while (!pending_.empty()) {
      const DecodeResult r = decode_key(pending_, at_end);
      if (r.kind == DecodeResult::Kind::need_more) return std::nullopt;
      pending_.erase(0, r.consumed);
      if (r.kind == DecodeResult::Kind::key) return r.key;
    }
    return std::nullopt;
  }

  void read_input() {
    char buf[kReadChunk];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) {
      // Appended, since a sequence may be split between two reads.
      pending_.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The terminal hung up: end the program as on SIGHUP; keys read as Esc from now on.
      gone_ = true;
      note_terminate();
    }
  }

  // One frame, one write (repeated only for what a short write left).
  void write_all(const std::string& s) {
    const char* p = s.data();
    std::size_t left = s.size();
    while (left > 0 && !gone_) {
      const ssize_t w = ::write(fd_, p, left);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {  // a shared non-blocking tty
        // Waits up to 100 ms for room, then tries again whatever poll() said.
        pollfd out{fd_, POLLOUT, 0};
        ::poll(&out, 1, 100);
        continue;
      }
      if (w <= 0) {
        gone_ = true;
        break;
      }
      p += w;
      left -= static_cast<std::size_t>(w);
    }
  }

  int fd_;
  termios saved_;
  TerminalTraits traits_;
  struct sigaction old_winch_ {};
  bool entered_ = false;
  bool gone_ = false;
  std::string pending_;
  int cols_ = TextScreen::kColumns, rows_ = TextScreen::kRows;
  // The frame wanted, and the one the terminal shows; the second counts only while previous_valid_
  // is true.
  Frame screen_, previous_;
  bool have_screen_ = false, previous_valid_ = false, notice_shown_ = false;
};

}  // namespace

TerminalTraits terminal_traits(std::string_view term, bool inside_tmux, std::string_view colors_setting) {
  TerminalTraits t;
  const auto starts = [&](std::string_view p) { return term.substr(0, p.size()) == p; };
  if (colors_setting == "16")
    t.colors = ColorMode::c16;
  else if (colors_setting == "8")
    t.colors = ColorMode::c8;
  else if (colors_setting == "mono")
    t.colors = ColorMode::mono;
  else if (term == "dumb")
    t.colors = ColorMode::mono;
  else if (term == "linux" || starts("vt") || starts("ansi") || starts("cons") || term == "xterm-color")
    t.colors = ColorMode::c8;
  else
    t.colors = ColorMode::c16;
  // xterm's own key modes; tmux, screen and the Linux console have their own ways.
  t.xterm_modes = !inside_tmux && starts("xterm");
  // Emulators known to take DECSCUSR and to erase in the background colour (TERM names of
  // xterm-compatible terminals that do not call themselves xterm).
  constexpr std::string_view kModern[] = {"xterm", "tmux",    "rxvt-unicode", "alacritty", "foot",
                                          "kitty", "wezterm", "konsole",      "vte",       "gnome",
                                          "st-",   "contour", "mintty"};
  const bool modern =
      inside_tmux || term == "st" ||
      std::any_of(std::begin(kModern), std::end(kModern), [&](std::string_view p) { return starts(p); });
  t.cursor_shapes = modern;
  t.erase_in_colour = modern || term == "linux";
  t.alternate_screen = modern || starts("screen") || starts("putty");
  return t;
}

std::string start_sequence(const TerminalTraits& t) {
  std::string s = t.alternate_screen ? "\x1b[?1049h" : "";
  s += "\x1b[?7l\x1b[?25l";
  if (t.xterm_modes) s += "\x1b[?1036h\x1b[>4;1m";
  return s;
}

std::string stop_sequence(const TerminalTraits& t) {
  std::string s = "\x1b[r\x1b[0m";  // a frame cut short may have left a scrolling region
  if (t.cursor_shapes) s += "\x1b[0 q";
  s += "\x1b[?25h\x1b[?7h";
  if (t.xterm_modes) s += "\x1b[>4m\x1b[?1036l";
  s += t.alternate_screen ? "\x1b[?1049l" : "\x1b[2J\x1b[H";
  return s;
}

// For 40×10 the text wraps before its sixth word: lines of 33 and 14 characters, placed at row 5,
// column 4 and row 6, column 14.
std::string small_window_notice(int cols, int rows) {
  std::string text = "Увеличьте окно терминала до 80×25 (сейчас ";
  text += std::to_string(cols) + "×" + std::to_string(rows) + ")";
  // Word wrap to the window's width, in characters (UTF-8 continuation bytes do not count).
  std::vector<std::string> lines(1);
  std::size_t line_chars = 0;
  std::size_t pos = 0;
  const auto chars = [](std::string_view w) {
    std::size_t n = 0;
    for (unsigned char c : w) n += (c & 0xC0) != 0x80;
    return n;
  };
  const std::size_t width = static_cast<std::size_t>(std::max(cols, 1));
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(pos, end - pos);
    const std::size_t n = chars(word);
    // A word wider than the window still goes on a line of its own; the check for a non-empty line
    // prevents an empty one before it.
    if (line_chars > 0 && line_chars + 1 + n > width) {
      lines.emplace_back();
      line_chars = 0;
    }
    if (line_chars > 0) {
      lines.back() += ' ';
      ++line_chars;
    }
    lines.back() += word;
    line_chars += n;
    pos = end + 1;
  }
  std::string out = "\x1b[0m\x1b[2J\x1b[?25l";
  const int top = std::max(1, (rows - static_cast<int>(lines.size())) / 2 + 1);
  // Stops at the last row: a terminal clamps positions below it, so further lines would overwrite
  // one another there.
  for (std::size_t i = 0; i < lines.size() && top + static_cast<int>(i) <= rows; ++i) {
    const int left = std::max(1, (cols - static_cast<int>(chars(lines[i]))) / 2 + 1);
    out += "\x1b[" + std::to_string(top + i) + ";" + std::to_string(left) + "H" + lines[i];
  }
  return out;
}

std::unique_ptr<Console> open_terminal_console(std::string& why_not) {
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  // Duplicated because the console closes its descriptor; 3 as the minimum keeps clear of the
  // standard streams.
  if (fd < 0 && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) fd = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
  if (fd < 0) {
    why_not = "нет терминала: программу нужно запускать в окне терминала";
    return nullptr;
  }
  termios saved{};
  // These modes are what restore() brings back, so they are read before anything changes them.
  if (tcgetattr(fd, &saved) != 0) {
    why_not = "нет терминала: программу нужно запускать в окне терминала";
    ::close(fd);
    return nullptr;
  }
  // An empty TMUX counts as unset. The temporaries live until the call returns, and the traits
  // keep no view of them.
  const TerminalTraits traits = terminal_traits(env("TERM"), *env("TMUX") != '\0',
                                                setting_word(*make_system_environment(), settings::kColors));
  return std::make_unique<TerminalConsole>(fd, saved, traits);
}

}  // namespace platform
