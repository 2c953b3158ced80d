// Russian texts of DOS and run-time error numbers: 1..17 DOS errors, 100..106 the run time's
// I/O errors, 150..162 DOS critical errors (150 + the critical error code), 200..209 the run
// time's fatal errors, 255 the Ctrl-Break stop.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace support {

struct ErrorTextRow {
  std::uint16_t code;
  std::string_view text;  // CP866
};

// The whole table, in ascending order of code.
std::span<const ErrorTextRow> error_text_table();

// Empty for 0; otherwise "(" + code + ") " + the text, or + "???" for a code not in the table.
std::string ERROR_TEXT(std::uint16_t code);

}  // namespace support
