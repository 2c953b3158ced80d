#include "support/random_draw.h"

#include <bit>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/cp866.h"
#include "support/fatal.h"
#include "support/memory.h"
#include "support/numbers.h"
#include "support/runtime.h"

namespace support {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// The stream constant is fixed: the sequence depends on the seed only.
constexpr std::uint64_t kIncrement = (0xda3e39cb94b95bdbULL << 1) | 1;

}  // namespace

void RandomGenerator::seed(std::uint32_t s) {
  state_ = 0;
  next();
  state_ += s;
  next();
}

void RandomGenerator::seed_from_clock(platform::Clock& clock) {
  const platform::DosDateTime t = clock.now();
  std::uint64_t v = t.year;
  v = v * 13 + t.month;
  v = v * 32 + t.day;
  v = v * 24 + t.hour;
  v = v * 60 + t.minute;
  v = v * 60 + t.second;
  v = v * 100 + t.hundredths;
  v ^= static_cast<std::uint64_t>(clock.monotonic_ms()) * 0x9E3779B97F4A7C15ULL;
  seed(static_cast<std::uint32_t>(v ^ (v >> 32)));
}

std::uint32_t RandomGenerator::next() {
  const std::uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
  const auto rot = static_cast<int>(old >> 59);
  return std::rotr(xorshifted, rot);
}

std::uint32_t RandomGenerator::draw(std::uint32_t n) {
  if (n == 0) return 0;
  // Values below the threshold would make the low residues more likely: draw again.
  const std::uint32_t threshold = (0u - n) % n;
  for (;;) {
    const std::uint32_t r = next();
    if (r >= threshold) return r % n + 1;
  }
}

std::uint16_t random_draw(std::uint16_t n) { return static_cast<std::uint16_t>(runtime().random.draw(n)); }

std::vector<std::uint16_t> NRS(std::uint16_t count, std::uint16_t range) {
  return NRS(count, range, runtime().random);
}

std::vector<std::uint16_t> NRS(std::uint16_t count, std::uint16_t range, RandomGenerator& gen) {
  std::vector<std::uint16_t> result;
  if (count > range) {
    fatal_error(std::string("NRS: "_cp) + LONG_STR(count) + std::string(" из "_cp) + LONG_STR(range));
    return result;
  }
  // One bit per number: k is bit (k - 1) mod 8 of byte (k - 1) div 8. The walk to the e-th
  // unmarked number skips eight bytes at a time by their count of marked bits.
  Area bitmap = GET_ZERO_AREA(static_cast<std::uint16_t>(range / 8 + 1), "NRS BUFFER");
  if (bitmap.empty()) return result;  // a returning error mode after a shortage
  std::uint8_t* bits = bitmap.data();
  const std::size_t size = bitmap.size();
  result.reserve(count);
  for (std::uint32_t i = 1; i <= count; ++i) {
    std::uint32_t e = gen.draw(range - i + 1);
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
      std::uint64_t word;
      std::memcpy(&word, bits + at, 8);
      const auto free_here = static_cast<std::uint32_t>(64 - std::popcount(word));
      if (e <= free_here) break;
      e -= free_here;
    }
    for (;; ++at) {
      const auto free_here = static_cast<std::uint32_t>(8 - std::popcount(bits[at]));
      if (e <= free_here) break;
      e -= free_here;
    }
    unsigned free_bits = static_cast<std::uint8_t>(~bits[at]);
    for (std::uint32_t k = 1; k < e; ++k) free_bits &= free_bits - 1;  // drop e - 1 lowest
    const int bit = std::countr_zero(free_bits);
    bits[at] = static_cast<std::uint8_t>(bits[at] | (1u << bit));
    result.push_back(static_cast<std::uint16_t>(at * 8 + static_cast<std::size_t>(bit) + 1));
  }
  return result;
}

}  // namespace support
