#include "support/split.h"

#include <algorithm>
#include <string>
#include <vector>

#include "support/runtime.h"
#include "support/strings.h"

namespace support {
namespace {

enum class Trim { fixed, before_piece, none };

// The loop of every split: piece(i, text, last) gets each piece whole, before any cut (a
// fixed split trims the rest after each separator here; the caller trims its pieces).
template <class Piece>
int for_each_piece(std::string_view s, char separator, int max_pieces, Trim trim, Piece piece) {
  if (max_pieces < 1) return 0;
  std::string t(s);
  for (int i = 1;; ++i) {
    if (trim == Trim::before_piece) TRIM(t);
    const std::size_t at = t.find(separator);
    if (at == std::string::npos) {
      piece(i, std::string_view(t), true);
      return i;
    }
    const std::string head = t.substr(0, at);
    t.erase(0, at + 1);
    if (trim == Trim::fixed) TRIM(t);
    piece(i, std::string_view(head), false);
    if (i == max_pieces) return i;
  }
}

int split(std::string_view s, char separator, int max_pieces, int max_length, StringTable& table, Trim trim) {
  // The table's size bounds the pieces, so a caller's larger maximum cannot write past it.
  max_pieces = std::min(max_pieces, table.count());
  const std::size_t length = static_cast<std::size_t>(std::max(max_length, 0));
  return for_each_piece(s, separator, max_pieces, trim, [&](int i, std::string_view text, bool last) {
    std::string cut(text.substr(0, length));
    if (trim == Trim::fixed && !last) TRIM(cut);
    table.set(i, cut);
  });
}

Trim dyn_trim(bool split_trim) { return split_trim ? Trim::before_piece : Trim::none; }

}  // namespace

int SPLIT_FIXED(std::string_view s, char separator, int max_pieces, int max_length, StringTable& table) {
  return split(s, separator, max_pieces, max_length, table, Trim::fixed);
}

int SPLIT_DYN(std::string_view s, char separator, int max_pieces, int max_length, StringTable& table) {
  return split_dyn(s, separator, max_pieces, max_length, table, runtime().split_trim);
}

int split_dyn(std::string_view s, char separator, int max_pieces, int max_length, StringTable& table,
              bool split_trim) {
  return split(s, separator, max_pieces, max_length, table, dyn_trim(split_trim));
}

std::vector<std::string> dyn_pieces(std::string_view s, char separator, int max_pieces) {
  std::vector<std::string> pieces;
  for_each_piece(s, separator, max_pieces, dyn_trim(runtime().split_trim),
                 [&](int, std::string_view text, bool) { pieces.emplace_back(text); });
  return pieces;
}

}  // namespace support
