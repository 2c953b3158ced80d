// The bell speaker with its bell given by the caller, so that its rate limit can be tested.
#pragma once

#include <functional>
#include <memory>

#include "platform/clock.h"
#include "platform/speaker.h"

namespace platform {

// Named signals call `ring` at most once per kBellGapMs of `clock`; bare tones never do;
// `enabled` false keeps it silent.
inline constexpr int kBellGapMs = 300;
std::unique_ptr<Speaker> make_bell_speaker(Clock& clock, bool enabled, std::function<void()> ring);

}  // namespace platform
