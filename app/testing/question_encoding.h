// The program's CP866 text of a question in its file's encoding (text_encoding.h says how
// the encoding of a question file, its text up to its end or a Ctrl-Z, is decided). A UTF-8
// byte-order mark at the very start of the file belongs to no line in any encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "app/testing/text_encoding.h"

namespace app {

// A question turned in place into the program's CP866 text. A character CP866 lacks, and in
// UTF-8 any malformed or cut sequence, is held as '?' and the first of them is named.
struct HeldQuestion {
  std::size_t size = 0;  // bytes of CP866 text now at the start of the buffer
  int foreign_line =
      0;  // the first one's line, 1 the "#" line (lines end as split_question ends them); 0: none
  char32_t foreign_char = 0;  // that character; U+FFFD for a malformed byte
};
HeldQuestion hold_utf8_question(std::span<char> bytes);
// A Windows-1251 question: byte for byte, so its size stays.
HeldQuestion hold_cp1251_question(std::span<char> bytes);
// The question in the given encoding; CP866 is the program's text already.
HeldQuestion hold_question(TextEncoding encoding, std::span<char> bytes);

}  // namespace app
