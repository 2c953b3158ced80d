#include "platform/bell_speaker.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

class BellSpeaker final : public Speaker {
 public:
  BellSpeaker(Clock& clock, bool enabled, std::function<void()> ring)
      : clock_(clock), enabled_(enabled), ring_(std::move(ring)) {}

  void play(std::span<const Tone> tones, bool named) override {
    // The bell has no pitch or length: a named signal is one BEL, however many tones it has.
    if (!enabled_ || !named || tones.empty() || !ring_) return;
    const std::int64_t now = clock_.monotonic_ms();
    if (rang_ && now - last_ms_ < kBellGapMs) return;
    rang_ = true;
    last_ms_ = now;
    ring_();
  }

 private:
  Clock& clock_;
  bool enabled_;
  std::function<void()> ring_;
  bool rang_ = false;
  std::int64_t last_ms_ = 0;
};

// The terminal's descriptor for the bell: the controlling tty, or standard output when it is
// a terminal; -1 when there is none (then the bell is silent).
class TtyBell {
 public:
  TtyBell() {
    fd_ = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0 && isatty(STDOUT_FILENO)) fd_ = ::dup(STDOUT_FILENO);
  }
  ~TtyBell() {
    if (fd_ >= 0) ::close(fd_);
  }
  TtyBell(const TtyBell&) = delete;
  TtyBell& operator=(const TtyBell&) = delete;
  void ring() const {
    if (fd_ < 0) return;
    ssize_t w;
    do w = ::write(fd_, "\a", 1);
    while (w < 0 && errno == EINTR);
  }

 private:
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<Speaker> make_bell_speaker(Clock& clock, bool enabled, std::function<void()> ring) {
  return std::make_unique<BellSpeaker>(clock, enabled, std::move(ring));
}

std::unique_ptr<Speaker> make_bell_speaker(Clock& clock, bool enabled) {
  if (!enabled) return make_bell_speaker(clock, false, nullptr);
  auto bell = std::make_shared<TtyBell>();
  return make_bell_speaker(clock, true, [bell] { bell->ring(); });
}

}  // namespace platform
