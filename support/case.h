// Case mapping of CP866: the only case rules of the program. Upper maps a..z, а..п (160..175)
// to А..П (128..143), р..я (224..239) to Р..Я (144..159) and ё (241) to Ё (240); lower is
// the inverse on the same letters. Every other code maps to itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace support {

namespace detail {
consteval std::array<std::uint8_t, 256> make_upper_table() {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = static_cast<std::uint8_t>(c);
  for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<std::uint8_t>(c - 32);
  for (int c = 160; c <= 175; ++c) t[c] = static_cast<std::uint8_t>(c - 32);
  for (int c = 224; c <= 239; ++c) t[c] = static_cast<std::uint8_t>(c - 80);
  t[241] = 240;
  return t;
}
consteval std::array<std::uint8_t, 256> make_lower_table() {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = static_cast<std::uint8_t>(c);
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<std::uint8_t>(c + 32);
  for (int c = 128; c <= 143; ++c) t[c] = static_cast<std::uint8_t>(c + 32);
  for (int c = 144; c <= 159; ++c) t[c] = static_cast<std::uint8_t>(c + 80);
  t[240] = 241;
  return t;
}
}  // namespace detail

inline constexpr std::array<std::uint8_t, 256> kUpperCase = detail::make_upper_table();
inline constexpr std::array<std::uint8_t, 256> kLowerCase = detail::make_lower_table();

constexpr char UPCASE_CHAR(char c) {
  return static_cast<char>(kUpperCase[static_cast<std::uint8_t>(c)]);
}
constexpr char LOCASE_CHAR(char c) {
  return static_cast<char>(kLowerCase[static_cast<std::uint8_t>(c)]);
}

// In place.
void UPCASE_STR(std::string& s);
void LOCASE_STR(std::string& s);
// Value-returning forms.
std::string upcased(std::string_view s);
std::string locased(std::string_view s);

// Case-insensitive equality by the tables above.
bool equal_ignoring_case(std::string_view a, std::string_view b);

}  // namespace support
