// DOS key codes as the keyboard delivers them, and the terminal key decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// One key as DOS reads it: an ordinary key is its CP866 character code (Enter 13, Esc 27,
// Backspace 8 ...); an extended key is its scan code with `extended` set (F1 59 ... F10 68,
// Home 71, Up 72, PgUp 73, Left 75, Right 77, End 79, Down 80, PgDn 81, Ins 82, Del 83,
// Shift-Tab 15, Alt-M 50, Alt-F 33, Shift-Fn 84..93, Ctrl-Fn 94..103, Alt-Fn 104..113,
// Ctrl-Left 115, Ctrl-Right 116, Ctrl-End 117, Ctrl-PgDn 118, Ctrl-Home 119, Ctrl-PgUp 132).
struct Key {
  std::uint8_t code = 0;
  bool extended = false;
  friend bool operator==(const Key&, const Key&) = default;
};

// Ordinary keys by name (their character codes).
namespace ascii {
inline constexpr std::uint8_t kBackspace = 8, kTab = 9, kCtrlEnter = 10, kEnter = 13, kEsc = 27,
                              kCtrlBackspace = 127;
}  // namespace ascii

namespace scan {
inline constexpr std::uint8_t kCtrlAt = 3, kShiftTab = 15, kAltF = 33, kAltM = 50, kAltP = 25;
inline constexpr std::uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
                              kF9 = 67, kF10 = 68;
inline constexpr std::uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                              kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
// Shift-, Ctrl- and Alt-F1; F2..F10 follow each of them as they follow F1.
inline constexpr std::uint8_t kShiftF1 = 84, kCtrlF1 = 94, kAltF1 = 104;
inline constexpr std::uint8_t kAltF3 = kAltF1 + 2, kAltF4 = kAltF1 + 3, kAltF5 = kAltF1 + 4, kAltF6 = kAltF1 + 5,
                              kAltF7 = kAltF1 + 6, kAltF8 = kAltF1 + 7;
inline constexpr std::uint8_t kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117, kCtrlPgDn = 118,
                              kCtrlHome = 119, kCtrlPgUp = 132;
}  // namespace scan

// Result of decoding the start of a byte buffer from the terminal.
struct DecodeResult {
  enum class Kind {
    key,        // `key` is set; `consumed` bytes were used
    need_more,  // the bytes may be the start of a longer sequence: wait briefly for more
    ignored,    // `consumed` bytes form a sequence that gives no key (unknown, mouse ...)
  } kind = Kind::need_more;
  Key key{};
  std::size_t consumed = 0;
};

// The scan code of Alt with the key of character c: Latin letters and punctuation of the US
// layout, Cyrillic letters by their key on the Russian layout; 0 for any other character.
std::uint8_t alt_scan_code(char32_t c);

// Decodes one key from the start of `bytes` (UTF-8 text and VT/xterm sequences). A pure
// function: `at_end` says no more bytes will come soon (the escape time-out ran out), so a
// lone ESC is the Esc key and an incomplete sequence is given up.
//
// Backspace is Backspace whichever byte the terminal sends for it (0x7F or 0x08), whatever its
// erase setting: terminals differ, and taking the wrong one for Ctrl-Backspace would empty the
// whole field at every Backspace. Ctrl-Backspace (127) is the key only where the terminal
// reports the modifier (CSI u, modifyOtherKeys), and Esc then Backspace everywhere (which is
// what Alt-Backspace sends).
DecodeResult decode_key(std::string_view bytes, bool at_end);

}  // namespace platform
