// Bytes from the operating system's random source (getrandom(2)), fit for secrets: the
// students' PINs and their salts. Not for the drawing of questions (support/random_draw.h),
// whose sequences repeat from a seed.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

// Fills `out`; 0, or a DOS code when the source fails (it does not, once the system has
// gathered its entropy at boot: it waits for that).
int random_bytes(std::span<std::uint8_t> out);

}  // namespace platform
