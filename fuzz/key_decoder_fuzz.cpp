// Feeds arbitrary terminal bytes to the key decoder the way the console does: in pieces, with
// the escape time-out running out at random points. Every result must stay within its input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_kit.h"
#include "platform/keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string pending;
  std::size_t next = 0;
  unsigned pieces = data[0];
  while (next < input.size() || !pending.empty()) {
    // Bytes arrive in small pieces; between pieces the time-out may run out.
    const std::size_t piece = 1 + (pieces & 3);
    pieces = pieces * 33 + 7;
    const bool at_end = next >= input.size() || (pieces & 8);
    if (next < input.size()) pending += input.substr(next, piece);
    next += piece;
    for (;;) {
      const platform::DecodeResult r = platform::decode_key(pending, at_end);
      if (r.kind == platform::DecodeResult::Kind::need_more) {
        fuzz::require(!at_end || pending.empty());  // at the time-out every byte must go
        break;
      }
      fuzz::require(r.consumed != 0 && r.consumed <= pending.size());
      fuzz::require(r.kind != platform::DecodeResult::Kind::key || r.key.extended || r.key.code != 0);
      pending.erase(0, r.consumed);
      if (pending.empty()) break;
    }
  }
  return 0;
}
