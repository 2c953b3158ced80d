// What the fuzz targets share: the check that stops a run, the length-prefixed parts of an
// input, and a scratch directory with files written from input bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace fuzz {

// A broken property: its place is told and libFuzzer reports the input.
inline void require(bool ok, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "broken property at %s:%d\n", file, line);
  std::abort();
}

// The next part of the input: a 2-byte little-endian length, then that many bytes (cut to what
// is left). With fewer than 2 bytes left, the part is what is left. `p` and `left` move past it.
inline std::span<const std::uint8_t> take_part(const std::uint8_t*& p, std::size_t& left) {
  std::size_t n = left;
  if (left >= 2) {
    n = std::min<std::size_t>(p[0] | (p[1] << 8), left - 2);
    p += 2;
    left -= 2;
  }
  const std::span<const std::uint8_t> part(p, n);
  p += n;
  left -= n;
  return part;
}

// A new directory of its own under the temporary directory, named after the target. It is
// removed when the run ends normally (at the time limit, say); one a crash leaves shows the
// files of the input.
inline std::filesystem::path make_scratch_dir(const std::string& target) {
  struct Removed {
    std::vector<std::filesystem::path> dirs;
    ~Removed() {
      std::error_code ignored;
      for (const auto& d : dirs) std::filesystem::remove_all(d, ignored);
    }
  };
  static Removed removed;
  auto d = std::filesystem::temp_directory_path() /
           ("zul_" + target + "_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(d);
  removed.dirs.push_back(d);
  return d;
}

// The file holding exactly these bytes.
inline void write_file(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  std::ofstream o(file, std::ios::binary | std::ios::trunc);
  o.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz
