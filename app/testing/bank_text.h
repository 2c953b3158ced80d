// The text of a question bank written outside the program (a GIFT or Aiken file): its bytes
// decoded as a text of names from outside is (UTF-8, Windows-1251 or CP866, text_encoding.h;
// a bank holds no pseudographics) into lines of characters, and a piece of it put in the
// program's CP866 text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/testing/text_encoding.h"

namespace app {

struct BankText {
  TextEncoding encoding = TextEncoding::cp866;
  std::vector<std::u32string> lines;  // lines[0] is line 1; a TAB is a blank
};

// The lines of the bytes: a UTF-8 byte-order mark at the start belongs to no line; lines end
// at CR LF, LF and a lone CR; a malformed byte of UTF-8 is U+FFFD.
BankText decode_bank_text(std::string_view bytes);

// The CP866 text of characters. Typographic signs CP866 lacks stand as their plain forms
// (quotes « » „ “ ” as ", ‘ ’ as ', dashes as -, … as ...). False when a character has no
// place in CP866 at all (a control character, a malformed byte too): `missing` names the
// first.
bool bank_to_cp866(std::u32string_view text, std::string& out, char32_t& missing);

// The name of a character in a message: its code, "U+XXXX".
std::string character_named(char32_t c);

// UTF-8 of CP866 text: what an exported bank is written in.
std::string bank_utf8(std::string_view cp866);

}  // namespace app
