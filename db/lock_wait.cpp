#include "db/lock_wait.h"

#include <algorithm>

#include "platform/platform.h"

namespace db {
namespace {

// One thread waits in a process; the record is touched only on the way out of a wait.
LockWaitRecord record;

}  // namespace

LockWaitRecord lock_wait_record() { return record; }

}  // namespace db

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
  if (now - since_ < limit_ms_) return false;
  ran_out_ = true;
  return true;
}

void LockWait::note_end() {
  ++record.waits;
  if (ran_out_) ++record.ran_out;
  record.longest_ms = std::max(record.longest_ms, clock().monotonic_ms() - since_);
}

void LockWait::pause(int attempt) {
  if (yielding(attempt))
    clock().yield();
  else
    clock().sleep_ms(1);
}

}  // namespace db::internal
