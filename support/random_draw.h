// The random source of the program: a generator whose sequence is fixed by this code alone
// (PCG-XSH-RR 32, seeded by a 32-bit value), so one seed gives the same draws on every
// machine and with every library version; the test's variant number is such a seed.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {
class Clock;
}

namespace support {

class RandomGenerator {
 public:
  RandomGenerator() { seed(0); }
  explicit RandomGenerator(std::uint32_t s) { seed(s); }

  void seed(std::uint32_t s);
  // Seeds from the clock's date, time and monotonic scale (a new sequence each run).
  void seed_from_clock(platform::Clock& clock);
  // The next 32 bits of the sequence.
  std::uint32_t next();
  // A uniformly drawn number from 1..n (no modulo bias); 0 when n is 0.
  std::uint32_t draw(std::uint32_t n);

  // The whole state of the sequence: a generator given it back goes on with the same draws
  // (an interrupted test resumes its shuffles where they stopped).
  std::uint64_t state() const { return state_; }
  void set_state(std::uint64_t state) { state_ = state; }

 private:
  std::uint64_t state_ = 0;
};

// The random draw: 1..n from the installed runtime's generator; 0 when n is 0.
std::uint16_t random_draw(std::uint16_t n);

// NRS: count distinct numbers from 1..range in drawing order, each ordered selection equally
// likely, drawn from the runtime's generator. count > range is fatal ("NRS: " + count +
// " из " + range); in a returning error mode the result is then empty.
std::vector<std::uint16_t> NRS(std::uint16_t count, std::uint16_t range);
// The same on a given generator.
std::vector<std::uint16_t> NRS(std::uint16_t count, std::uint16_t range, RandomGenerator& gen);

}  // namespace support
