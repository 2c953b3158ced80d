#include "db/lock_wait.h"

#include <thread>

#include "platform/platform.h"

namespace db::internal {

platform::Clock& LockWait::clock() {
  if (!clock_) {
    clock_ = platform::has_current() ? platform::current().clock.get() : nullptr;
    if (!clock_) clock_ = (own_ = platform::make_system_clock()).get();
  }
  return *clock_;
}

bool LockWait::passed() {
  const std::int64_t now = clock().monotonic_ms();
  if (since_ < 0) since_ = now;
  return now - since_ >= limit_ms_;
}

void LockWait::pause(int attempt) {
  if (yielding(attempt))
    std::this_thread::yield();
  else
    clock().sleep_ms(1);
}

}  // namespace db::internal
