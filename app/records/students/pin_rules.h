// The rules of the students' PINs, as pure functions: a PIN made of random bytes, its salted
// key (PBKDF2-HMAC-SHA-256), the check of a typed PIN against it, and the pause that grows
// with each wrong try, so that guessing another student's PIN takes longer than a school day.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace app {

inline constexpr std::size_t kPinDigits = 4;
inline constexpr std::size_t kPinSaltBytes = 16;
inline constexpr std::size_t kPinKeyBytes = 32;
// A PIN is checked in some milliseconds, and a thousand are made in seconds.
inline constexpr std::uint32_t kPinIterations = 20000;
// The most a stored entry may ask for: a planted file cannot keep a station busy for hours.
inline constexpr std::uint32_t kMaxPinIterations = 1000000;
// The pause after the first wrong try, doubled by each next one up to the longest.
inline constexpr std::int64_t kFirstPauseSeconds = 5;
inline constexpr std::int64_t kLongestPauseSeconds = 300;

using PinSalt = std::array<std::uint8_t, kPinSaltBytes>;
using PinKey = std::array<std::uint8_t, kPinKeyBytes>;

// One student's PIN as kept: its salt, the KDF's iterations and the derived key, and his wrong
// tries since the last right one with the time of the last (seconds, as pin_clock_seconds).
struct PinEntry {
  PinSalt salt{};
  std::uint32_t iterations = kPinIterations;
  PinKey key{};
  std::uint32_t wrong_tries = 0;
  std::int64_t last_wrong = 0;
  friend bool operator==(const PinEntry&, const PinEntry&) = default;
};

// kPinDigits decimal digits drawn evenly from random bytes: `draw` is called for more bytes
// as long as a byte falls in the uneven tail (250..255) and is passed over.
template <class Draw>
std::string make_pin(Draw draw) {
  std::string pin;
  while (pin.size() < kPinDigits) {
    std::uint8_t b = 0;
    draw(std::span<std::uint8_t>(&b, 1));
    if (b < 250) pin += static_cast<char>('0' + b % 10);
  }
  return pin;
}

// The entry for a new PIN with this salt (its tries counted from none).
PinEntry pin_entry(std::string_view pin, const PinSalt& salt, std::uint32_t iterations = kPinIterations);
// Whether the typed PIN is the entry's (compared in time that does not depend on where the
// keys differ). An entry with iterations outside 1..kMaxPinIterations matches nothing.
bool pin_matches(const PinEntry& entry, std::string_view typed);

// The pause that the given number of wrong tries asks for before the next try: none for 0.
std::int64_t pause_after(std::uint32_t wrong_tries);
// The seconds still to wait at `now` before the entry may be tried again; never more than the
// pause itself (a station whose clock is behind the one that counted the try waits no longer).
std::int64_t wait_left(const PinEntry& entry, std::int64_t now);
// A wrong try counted at `now`.
void count_wrong_try(PinEntry& entry, std::int64_t now);

}  // namespace app
