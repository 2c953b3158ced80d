#include "app/records/students/pin_rules.h"

#include <algorithm>
#include <vector>

#include "support/sha256.h"

namespace app {
namespace {

std::vector<std::uint8_t> derived_key(std::string_view pin, const PinSalt& salt, std::uint32_t iterations) {
  return support::pbkdf2_sha256({reinterpret_cast<const std::uint8_t*>(pin.data()), pin.size()}, salt, iterations,
                                kPinKeyBytes);
}

}  // namespace

PinEntry pin_entry(std::string_view pin, const PinSalt& salt, std::uint32_t iterations) {
  PinEntry e;
  e.salt = salt;
  e.iterations = iterations;
  const std::vector<std::uint8_t> key = derived_key(pin, salt, iterations);
  std::copy(key.begin(), key.end(), e.key.begin());
  return e;
}

bool pin_matches(const PinEntry& entry, std::string_view typed) {
  if (entry.iterations < 1 || entry.iterations > kMaxPinIterations) return false;
  const std::vector<std::uint8_t> key = derived_key(typed, entry.salt, entry.iterations);
  std::uint8_t differ = 0;
  for (std::size_t i = 0; i < kPinKeyBytes; ++i) differ |= static_cast<std::uint8_t>(key[i] ^ entry.key[i]);
  return differ == 0;
}

std::int64_t pause_after(std::uint32_t wrong_tries) {
  if (wrong_tries == 0) return 0;
  std::int64_t pause = kFirstPauseSeconds;
  for (std::uint32_t i = 1; i < wrong_tries && pause < kLongestPauseSeconds; ++i) pause *= 2;
  return std::min(pause, kLongestPauseSeconds);
}

std::int64_t wait_left(const PinEntry& entry, std::int64_t now) {
  const std::int64_t pause = pause_after(entry.wrong_tries);
  const std::int64_t passed = std::max<std::int64_t>(0, now - entry.last_wrong);
  return std::clamp<std::int64_t>(pause - passed, 0, pause);
}

void count_wrong_try(PinEntry& entry, std::int64_t now) {
  if (entry.wrong_tries < 1000000) ++entry.wrong_tries;
  entry.last_wrong = now;
}

}  // namespace app
