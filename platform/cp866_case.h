// Letter case of CP866: the only case rules of the program (DOS file names included). Upper
// maps a..z to A..Z, а..п (160..175) to А..П (128..143), р..я (224..239) to Р..Я (144..159)
// and ё (241) to Ё (240); lower is the inverse on the same letters. Every other code maps to
// itself (the other letters above 241 are not mapped).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

namespace detail {
consteval std::array<std::uint8_t, 256> make_cp866_upper() {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = static_cast<std::uint8_t>(c);
  for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<std::uint8_t>(c - 32);
  for (int c = 160; c <= 175; ++c) t[c] = static_cast<std::uint8_t>(c - 32);
  for (int c = 224; c <= 239; ++c) t[c] = static_cast<std::uint8_t>(c - 80);
  t[241] = 240;
  return t;
}
consteval std::array<std::uint8_t, 256> make_cp866_lower() {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = static_cast<std::uint8_t>(c);
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<std::uint8_t>(c + 32);
  for (int c = 128; c <= 143; ++c) t[c] = static_cast<std::uint8_t>(c + 32);
  for (int c = 144; c <= 159; ++c) t[c] = static_cast<std::uint8_t>(c + 80);
  t[240] = 241;
  return t;
}
}  // namespace detail

inline constexpr std::array<std::uint8_t, 256> kCp866Upper = detail::make_cp866_upper();
inline constexpr std::array<std::uint8_t, 256> kCp866Lower = detail::make_cp866_lower();

constexpr char cp866_upper(char c) { return static_cast<char>(kCp866Upper[static_cast<std::uint8_t>(c)]); }
constexpr char cp866_lower(char c) { return static_cast<char>(kCp866Lower[static_cast<std::uint8_t>(c)]); }

// Equality of CP866 texts with the case of letters ignored.
constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (cp866_upper(a[i]) != cp866_upper(b[i])) return false;
  return true;
}

}  // namespace platform
