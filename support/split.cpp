#include "support/split.h"

#include <algorithm>
#include <string>

#include "support/runtime.h"
#include "support/strings.h"

namespace support {
namespace {

enum class Trim { fixed, before_piece, none };

int split(std::string_view s, char separator, int max_pieces, int max_length, StringTable& table,
          Trim trim) {
  // The table's size bounds the pieces, so a caller's larger maximum cannot write past it.
  max_pieces = std::min(max_pieces, table.count());
  if (max_pieces < 1) return 0;
  const std::size_t length = static_cast<std::size_t>(std::max(max_length, 0));
  std::string t(s);
  for (int i = 1;; ++i) {
    if (trim == Trim::before_piece) TRIM(t);
    const std::size_t at = t.find(separator);
    if (at == std::string::npos) {
      table.set(i, std::string_view(t).substr(0, length));
      return i;
    }
    std::string piece = t.substr(0, std::min(at, length));
    t.erase(0, at + 1);
    if (trim == Trim::fixed) {
      TRIM(piece);
      TRIM(t);
    }
    table.set(i, piece);
    if (i == max_pieces) return i;
  }
}

}  // namespace

int SPLIT_FIXED(std::string_view s, char separator, int max_pieces, int max_length, StringTable& table) {
  return split(s, separator, max_pieces, max_length, table, Trim::fixed);
}

int SPLIT_DYN(std::string_view s, char separator, int max_pieces, int max_length, StringTable& table) {
  return split_dyn(s, separator, max_pieces, max_length, table, runtime().split_trim);
}

int split_dyn(std::string_view s, char separator, int max_pieces, int max_length, StringTable& table,
              bool split_trim) {
  return split(s, separator, max_pieces, max_length, table, split_trim ? Trim::before_piece : Trim::none);
}

}  // namespace support
