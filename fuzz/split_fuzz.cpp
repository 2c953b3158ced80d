// Fuzzes the splitters. Input: separator, table size, maximum pieces, maximum length (one
// byte each, the last two signed), then the text. Both splitters, with and without the
// split-trim switch, must stay within the table and the limits.
#include "fuzz/fuzz_kit.h"
#include "support/runtime.h"
#include "support/split.h"
#include "support/strings.h"
#include "support/support_state.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const char separator = static_cast<char>(data[0]);
  const int table_size = data[1] % 64;
  const int max_pieces = static_cast<std::int8_t>(data[2]);
  const int max_length = static_cast<std::int8_t>(data[3]);
  const std::string_view text(reinterpret_cast<const char*>(data) + 4, size - 4);

  support::SupportState support({.memory_bytes = 1 << 20});
  support::Runtime& runtime = support.runtime();

  const int limit = std::min(max_pieces, table_size);
  const std::size_t length_limit = static_cast<std::size_t>(std::max(max_length, 0));
  for (int kind = 0; kind < 3; ++kind) {
    support::StringTable table =
        kind == 0 ? support::NEW_FIXED_TABLE(table_size, 255) : support::NEW_DSTR_TABLE(table_size);
    runtime.split_trim = kind == 2;
    const int n = kind == 0 ? support::SPLIT_FIXED(text, separator, max_pieces, max_length, table)
                            : support::SPLIT_DYN(text, separator, max_pieces, max_length, table);
    if (limit < 1) {
      require(n == 0);
      continue;
    }
    require(n >= 1 && n <= limit);
    for (int i = 1; i <= n; ++i) {
      const std::string_view piece = table.get(i);
      require(piece.size() <= length_limit);
      if (kind == 0 && i < n) require(support::trimmed(piece) == piece);
    }
  }
  return 0;
}
