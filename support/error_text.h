// Russian texts of DOS and run-time error numbers: 1..17 DOS errors, 100..106 the run time's
// I/O errors, 150..162 DOS critical errors (150 + the critical error code), 200..209 the run
// time's fatal errors, 255 the Ctrl-Break stop.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace support {

// The run time's fatal error numbers that the program raises itself, and the Ctrl-Break stop.
namespace run_time {
inline constexpr std::uint16_t kRangeCheck = 201;
inline constexpr std::uint16_t kHeapOverflow = 203;
inline constexpr std::uint16_t kInvalidPointer = 204;
inline constexpr std::uint16_t kFloatOverflow = 205;
inline constexpr std::uint16_t kFloatUnderflow = 206;
inline constexpr std::uint16_t kCtrlBreak = 255;
}  // namespace run_time

struct ErrorTextRow {
  std::uint16_t code;
  std::string_view text;  // CP866
};

// The whole table, in ascending order of code.
std::span<const ErrorTextRow> error_text_table();

// Empty for 0; otherwise "(" + code + ") " + the text, or + "???" for a code not in the table.
std::string ERROR_TEXT(std::uint16_t code);

}  // namespace support
