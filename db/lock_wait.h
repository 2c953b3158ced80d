// Waiting for a lock another station holds for a moment: a few tries that only yield the
// processor, then pauses of a millisecond, until a limit runs out. The time goes by on the
// platform's clock, so that a test's hand-moved clock waits no real time; the engine also runs
// where no platform is installed (tools, its own tests), on the system's clock then.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/clock.h"

namespace db::internal {

class LockWait {
 public:
  static constexpr int kYields = 64;  // a station holds what is waited for mostly for microseconds

  explicit LockWait(std::int64_t limit_ms) : limit_ms_(limit_ms) {}

  // Whether the limit has run out, counted from the first question: a wait that never
  // happens never reads the clock.
  bool passed();
  // The pause before try number `attempt` + 1 (from 0).
  void pause(int attempt);
  // Whether that pause only yields the processor.
  static bool yielding(int attempt) { return attempt < kYields; }

 private:
  platform::Clock& clock();

  std::int64_t limit_ms_;
  std::int64_t since_ = -1;
  platform::Clock* clock_ = nullptr;
  std::unique_ptr<platform::Clock> own_;
};

}  // namespace db::internal
