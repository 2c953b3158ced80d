// Splitting a text at a separator into the entries 1..count of a string table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/heap_strings.h"

namespace support {

// Pieces cut to max_length; each piece and the rest after it are trimmed, except a whole
// text without a separator, which is taken unchanged. Stops after max_pieces pieces (the
// rest is dropped) and never stores beyond the table's entries. Returns the count: an empty
// text gives one empty piece, a trailing separator a last empty piece.
int SPLIT_FIXED(std::string_view s, char separator, int max_pieces, int max_length, StringTable& table);
// The same without trimming, except that with the runtime's split_trim (SPLIT_TRIM) on the
// rest of the text is trimmed before each piece.
int SPLIT_DYN(std::string_view s, char separator, int max_pieces, int max_length, StringTable& table);
// SPLIT_DYN with the split-trim switch given.
int split_dyn(std::string_view s, char separator, int max_pieces, int max_length, StringTable& table,
              bool split_trim);
// The pieces SPLIT_DYN gives (its trimming, at most max_pieces of them), each whole: no
// length cut and no short-string limit, for texts that carry run-time paths.
std::vector<std::string> dyn_pieces(std::string_view s, char separator, int max_pieces);

}  // namespace support
