#include "app/testing/resume_file.h"

#include <array>

#include "platform/platform.h"

namespace app {
namespace {

// The running mark: one byte past the slots, locked by the station that asks the questions.
constexpr std::uint32_t kRunningMark = kResumeFileBytes;
constexpr int kMarkTries = 200;  // a look of the manager holds the byte for microseconds

}  // namespace

int ResumeFile::create(std::string_view name) {
  name_ = std::string(name);
  sequence_ = 0;
  error_ = file_.create(name);
  return error_;
}

int ResumeFile::open(std::string_view name, std::uint32_t last) {
  name_ = std::string(name);
  sequence_ = last;
  error_ = file_.open(name, platform::Access::read_write);
  return error_;
}

int ResumeFile::write(ResumeState& s) {
  if (!file_.is_open() || error_ != 0) return error_;
  s.sequence = ++sequence_;
  const std::array<std::uint8_t, kSlotBytes> bytes = encode_slot(s);
  std::size_t done = 0;
  error_ = file_.write_at(slot_of(s.sequence) * kSlotBytes, bytes.data(), bytes.size(), done);
  if (error_ == 0 && done != bytes.size()) error_ = platform::dos::kWriteFault;
  if (error_ == 0) error_ = file_.commit_data();
  return error_;
}

void ResumeFile::hold_running_mark() {
  for (int i = 0; i < kMarkTries && file_.is_open(); ++i) {
    if (file_.lock(kRunningMark, 1) != platform::dos::kLockViolation) return;
    platform::current().clock->sleep_ms(1);
  }
}

void ResumeFile::erase() {
  file_.close();
  platform::erase_file(name_);
}

std::optional<ResumeState> read_resume_state(std::string_view name) {
  platform::File f;
  if (f.open(name, platform::Access::read) != 0) return std::nullopt;
  std::array<std::uint8_t, kResumeFileBytes> bytes{};
  std::size_t done = 0;
  if (f.read_at(0, bytes.data(), bytes.size(), done) != 0) return std::nullopt;
  return parse_resume_file(std::span<const std::uint8_t>(bytes.data(), done));
}

bool resume_state_running(std::string_view name) {
  platform::File f;
  if (f.open(name, platform::Access::read) != 0) return false;
  // A shared lock is refused while the station holds the mark; given, it is let go at once.
  return f.lock_shared(kRunningMark, 1) == platform::dos::kLockViolation;
}

}  // namespace app
