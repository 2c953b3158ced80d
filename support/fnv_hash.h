// The FNV-1a hash (32 bits) of a run of bytes: the check that tells a record of a file of
// ours written whole from one a kill or a power cut left cut short or mixed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace support {

constexpr std::uint32_t fnv1a(const std::uint8_t* p, std::size_t n) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

}  // namespace support
