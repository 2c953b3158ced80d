// Waiting for a lock another station holds for a moment: a few tries that only yield the
// processor, then pauses of a millisecond, until a limit runs out. The time goes by on the
// platform's clock, so that a test's hand-moved clock waits no real time; the engine also runs
// where no platform is installed (tools, its own tests), on the system's clock then.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/clock.h"

namespace db {

// What this process's waits for a lock held elsewhere (the journal's, the records', the write
// lock of a .DAT) have come to since it started: how many there were, how many ran out their
// limit (the work went on without the lock, or under the slower record locks), and the
// longest, in ms of the platform's clock. A lock taken at the first try is no wait.
struct LockWaitRecord {
  std::int64_t waits = 0;
  std::int64_t ran_out = 0;
  std::int64_t longest_ms = 0;
};
LockWaitRecord lock_wait_record();

}  // namespace db

namespace db::internal {

class LockWait {
 public:
  static constexpr int kYields = 64;  // a station holds what is waited for mostly for microseconds

  explicit LockWait(std::int64_t limit_ms) : limit_ms_(limit_ms) {}
  // A wait that happened goes into the process's record (lock_wait_record).
  ~LockWait() {
    if (since_ >= 0) note_end();
  }
  LockWait(const LockWait&) = delete;
  LockWait& operator=(const LockWait&) = delete;

  // Whether the limit has run out, counted from the first question: a wait that never
  // happens never reads the clock.
  bool passed();
  // The pause before try number `attempt` + 1 (from 0).
  void pause(int attempt);
  // Whether that pause only yields the processor.
  static bool yielding(int attempt) { return attempt < kYields; }

 private:
  platform::Clock& clock();
  void note_end();

  std::int64_t limit_ms_;
  std::int64_t since_ = -1;
  bool ran_out_ = false;
  platform::Clock* clock_ = nullptr;
  std::unique_ptr<platform::Clock> own_;
};

}  // namespace db::internal
