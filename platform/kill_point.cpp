#include "platform/kill_point.h"

#include <signal.h>
#include <unistd.h>

namespace platform {

void KillPoint::step() {
  if (++steps_ == kill_before_) ::kill(::getpid(), SIGKILL);
}

}  // namespace platform
