#include "platform/keys.h"

#include <array>
#include <optional>

#include "platform/cp866.h"
#include "platform/russian_layout.h"

namespace platform {

using namespace ascii;
using namespace scan;

namespace {

using Kind = DecodeResult::Kind;
constexpr std::size_t kMaxSequence = 48;  // longer "sequences" are noise, not keys

DecodeResult key_of(std::uint8_t code, bool extended, std::size_t consumed) {
  return {Kind::key, Key{code, extended}, consumed};
}
DecodeResult ignored(std::size_t consumed) { return {Kind::ignored, {}, consumed}; }
DecodeResult need_more() { return {Kind::need_more, {}, 0}; }

// Scan codes of the letter and punctuation keys (US layout), for Alt+key.
constexpr std::uint8_t alt_scan_of_ascii(char32_t c) {
  if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  switch (c) {
    case 'q': return 16;
    case 'w': return 17;
    case 'e': return 18;
    case 'r': return 19;
    case 't': return 20;
    case 'y': return 21;
    case 'u': return 22;
    case 'i': return 23;
    case 'o': return 24;
    case 'p': return 25;
    case '[':
    case '{': return 26;
    case ']':
    case '}': return 27;
    case 'a': return 30;
    case 's': return 31;
    case 'd': return 32;
    case 'f': return 33;
    case 'g': return 34;
    case 'h': return 35;
    case 'j': return 36;
    case 'k': return 37;
    case 'l': return 38;
    case ';':
    case ':': return 39;
    case '\'':
    case '"': return 40;
    case '`':
    case '~': return 41;
    case '\\':
    case '|': return 43;
    case 'z': return 44;
    case 'x': return 45;
    case 'c': return 46;
    case 'v': return 47;
    case 'b': return 48;
    case 'n': return 49;
    case 'm': return 50;
    case ',':
    case '<': return 51;
    case '.':
    case '>': return 52;
    case '/':
    case '?': return 53;
    default: return 0;
  }
}

}  // namespace

std::uint8_t alt_scan_code(char32_t c) {
  if (c >= 0x0400) return alt_scan_of_ascii(latin_key_of_cyrillic(c));
  return c < 0x80 ? alt_scan_of_ascii(c) : 0;
}

namespace {

// Modifiers of an xterm modifier parameter (1 + bits: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
struct Mods {
  bool shift = false, alt = false, ctrl = false;
};
Mods mods_of(int param) {
  Mods m;
  if (param < 2) return m;
  const int bits = param - 1;
  m.shift = bits & 1;
  m.alt = (bits & 2) || (bits & 8);
  m.ctrl = bits & 4;
  return m;
}

// F1..F12 (n = 1..12) with modifiers; Alt wins over Ctrl, Ctrl over Shift.
DecodeResult function_key(int n, Mods m, std::size_t consumed) {
  if (n >= 1 && n <= 10) {
    const int base = m.alt ? kAltF1 : m.ctrl ? kCtrlF1 : m.shift ? kShiftF1 : kF1;
    return key_of(static_cast<std::uint8_t>(base + n - 1), true, consumed);
  }
  if (n == 11 || n == 12) {
    const int base = m.alt ? 139 : m.ctrl ? 137 : m.shift ? 135 : 133;
    return key_of(static_cast<std::uint8_t>(base + n - 11), true, consumed);
  }
  return ignored(consumed);
}

// The cursor block keys; `plain`, `ctrl`, `alt` are the DOS codes of each form.
struct EditKey {
  std::uint8_t plain, ctrl, alt;
};
constexpr EditKey kUpKey{kUp, 141, 152}, kDownKey{kDown, 145, 160}, kRightKey{kRight, kCtrlRight, 157},
    kLeftKey{kLeft, kCtrlLeft, 155}, kHomeKey{kHome, kCtrlHome, 151}, kEndKey{kEnd, kCtrlEnd, 159},
    kPgUpKey{kPgUp, kCtrlPgUp, 153}, kPgDnKey{kPgDn, kCtrlPgDn, 161}, kInsKey{kIns, 146, 162},
    kDelKey{kDel, 147, 163};

DecodeResult edit_key(const EditKey& k, Mods m, std::size_t consumed) {
  return key_of(m.alt ? k.alt : m.ctrl ? k.ctrl : k.plain, true, consumed);
}

// A character key with modifiers, as xterm's modifyOtherKeys and the CSI-u form report it.
DecodeResult modified_char(long code, Mods m, std::size_t consumed) {
  if (code == kEnter) return key_of(m.ctrl ? kCtrlEnter : kEnter, false, consumed);
  if (code == kTab) return m.shift ? key_of(kShiftTab, true, consumed) : key_of(kTab, false, consumed);
  if (code == kEsc) return key_of(kEsc, false, consumed);
  if (code == 0x08 || code == 0x7F) return key_of(m.ctrl ? kCtrlBackspace : kBackspace, false, consumed);
  if (code < 0 || code > 0x10FFFF) return ignored(consumed);
  const auto cp = static_cast<char32_t>(code);
  if (m.alt) {
    const std::uint8_t alt = alt_scan_code(cp);
    return alt ? key_of(alt, true, consumed) : ignored(consumed);
  }
  if (m.ctrl) {
    // Ctrl with @ or ` (control code 0), Space or 2 is Ctrl-@: code 0 would read as "time over".
    if (cp == ' ' || cp == '2' || (cp & 0x5F) == 0x40) return key_of(kCtrlAt, true, consumed);
    if (cp >= 0x40 && cp < 0x80 && cp != 0x7F) return key_of(cp & 0x1F, false, consumed);
    return ignored(consumed);
  }
  const int b = unicode_to_cp866(cp);
  if (b <= 0) return ignored(consumed);
  return key_of(static_cast<std::uint8_t>(b), false, consumed);
}

struct Params {
  std::array<long, 4> v{};  // missing values are 0
  int count = 0;
  long at(int i, long fallback) const { return i < count && v[i] > 0 ? v[i] : fallback; }
};

// Reads "1;5" style parameters; sub-parameters after ':' are dropped.
Params parse_params(std::string_view s) {
  Params p;
  if (s.empty()) return p;
  p.count = 1;
  bool in_sub = false;
  for (char c : s) {
    if (c == ';') {
      in_sub = false;
      if (p.count < static_cast<int>(p.v.size()))
        ++p.count;
      else
        break;
    } else if (c == ':') {
      in_sub = true;
    } else if (c >= '0' && c <= '9' && !in_sub) {
      long& x = p.v[p.count - 1];
      if (x < 10'000'000) x = x * 10 + (c - '0');
    }
  }
  return p;
}

// The final bytes that CSI and SS3 sequences share: the arrows, Home and End (A B C D H F)
// and F1..F4 (P Q R S) with the sequence's modifiers `m`; rxvt's a b c d are the arrows with
// the modifiers `rxvt` (Shift in CSI, Ctrl in SS3). Nothing for any other final byte.
std::optional<DecodeResult> shared_final(char fin, Mods m, Mods rxvt, std::size_t n) {
  switch (fin) {
    case 'A': return edit_key(kUpKey, m, n);
    case 'B': return edit_key(kDownKey, m, n);
    case 'C': return edit_key(kRightKey, m, n);
    case 'D': return edit_key(kLeftKey, m, n);
    case 'H': return edit_key(kHomeKey, m, n);
    case 'F': return edit_key(kEndKey, m, n);
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return function_key(fin - 'P' + 1, m, n);
    case 'a': return edit_key(kUpKey, rxvt, n);
    case 'b': return edit_key(kDownKey, rxvt, n);
    case 'c': return edit_key(kRightKey, rxvt, n);
    case 'd': return edit_key(kLeftKey, rxvt, n);
    default: return std::nullopt;
  }
}

// Meaning of a CSI sequence whose final byte `fin` is at b[fin_at] (no intermediates).
DecodeResult decode_csi_final(std::string_view b, std::size_t fin_at, char fin) {
  const std::size_t n = fin_at + 1;
  std::string_view raw = b.substr(2, fin_at - 2);
  if (!raw.empty() && raw[0] >= '<' && raw[0] <= '?') return ignored(n);  // private: replies
  const Params p = parse_params(raw);

  // rxvt marks modifiers in the final byte of "~" keys: $ Shift, ^ Ctrl, @ Ctrl-Shift.
  Mods m = mods_of(static_cast<int>(p.at(1, 1)));
  if (fin == '$' || fin == '^' || fin == '@') {
    m = Mods{fin != '^', false, fin != '$'};
    fin = '~';
  }
  // rxvt's a..d here are the Shift-arrows, which are the arrows.
  if (auto key = shared_final(fin, m, Mods{}, n)) return *key;
  switch (fin) {
    case 'Z': return key_of(kShiftTab, true, n);
    case 'u': return modified_char(p.at(0, 0), mods_of(static_cast<int>(p.at(1, 1))), n);
    case '~': break;
    default: return ignored(n);
  }
  const int number = static_cast<int>(p.at(0, 0));
  switch (number) {
    case 1:
    case 7: return edit_key(kHomeKey, m, n);
    case 2: return edit_key(kInsKey, m, n);
    case 3: return edit_key(kDelKey, m, n);
    case 4:
    case 8: return edit_key(kEndKey, m, n);
    case 5: return edit_key(kPgUpKey, m, n);
    case 6: return edit_key(kPgDnKey, m, n);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return function_key(number - 10, m, n);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return function_key(number - 11, m, n);
    case 23:
    case 24: return function_key(number - 12, m, n);
    case 27: return modified_char(p.at(2, 0), mods_of(static_cast<int>(p.at(1, 1))), n);
    default: return ignored(n);
  }
}

// CSI sequences: ESC [ params intermediates final.
DecodeResult decode_csi(std::string_view b, bool at_end) {
  // b starts with ESC [
  if (b.size() < 3) {
    if (!at_end) return need_more();
    return key_of(alt_scan_code('['), true, 2);  // Alt-[ typed alone
  }
  if (b[2] == '[') {  // Linux console F1..F5: ESC [ [ A..E
    if (b.size() < 4) return at_end ? ignored(3) : need_more();
    const char c = b[3];
    if (c >= 'A' && c <= 'E') return function_key(c - 'A' + 1, {}, 4);
    return ignored(c >= 0x40 && c <= 0x7E ? 4 : 3);
  }
  const auto byte_at = [&](std::size_t k) { return static_cast<unsigned char>(b[k]); };
  std::size_t i = 2;
  while (i < b.size() && byte_at(i) >= 0x30 && byte_at(i) <= 0x3F) ++i;
  const std::size_t params_end = i;
  // rxvt ends Shift-modified keys with '$', an intermediate byte anywhere else.
  if (i < b.size() && b[i] == '$' && i > 2) return decode_csi_final(b, i, '$');
  while (i < b.size() && byte_at(i) >= 0x20 && byte_at(i) <= 0x2F) ++i;
  if (i >= b.size()) return at_end || i >= kMaxSequence ? ignored(i) : need_more();
  if (byte_at(i) < 0x40 || byte_at(i) > 0x7E) return ignored(i);  // broken: drop what came
  if (params_end != i) return ignored(i + 1);                     // intermediates: not a key
  return decode_csi_final(b, i, b[i]);
}

// SS3 sequences: ESC O [modifier digits] final.
DecodeResult decode_ss3(std::string_view b, bool at_end) {
  if (b.size() < 3) {
    if (!at_end) return need_more();
    return key_of(alt_scan_code('o'), true, 2);  // Alt-O typed alone
  }
  std::size_t i = 2;
  while (i < b.size() && ((b[i] >= '0' && b[i] <= '9') || b[i] == ';')) ++i;
  if (i >= b.size()) return at_end || i >= kMaxSequence ? ignored(i) : need_more();
  const auto fin = static_cast<unsigned char>(b[i]);
  const std::size_t n = i + 1;
  if (fin < 0x40 || fin > 0x7E) return ignored(i);
  const Params p = parse_params(b.substr(2, i - 2));
  const Mods m = mods_of(static_cast<int>(p.count > 1 ? p.at(1, 1) : p.at(0, 1)));
  // rxvt's a..d here are the Ctrl-arrows.
  if (auto key = shared_final(static_cast<char>(fin), m, Mods{false, false, true}, n)) return *key;
  if (fin == 'M') return key_of(kEnter, false, n);  // keypad Enter
  // Keypad in application mode: ESC O j..y are * + , - . / 0..9.
  if (fin >= 'j' && fin <= 'y') return key_of(static_cast<std::uint8_t>(fin - 'j' + '*'), false, n);
  return ignored(n);
}

// One character of text (ASCII, control byte or UTF-8) at the start of b.
DecodeResult decode_char(std::string_view b, bool at_end) {
  const auto c = static_cast<std::uint8_t>(b[0]);
  if (c == 0x08 || c == 0x7F) return key_of(kBackspace, false, 1);
  if (c == 0) return key_of(kCtrlAt, true, 1);  // Ctrl-@ (Ctrl-Space)
  if (c < 0x80) return key_of(c, false, 1);
  char32_t cp = 0;
  const std::size_t len = decode_utf8(b, cp);
  if (len == 0) return at_end ? ignored(b.size()) : need_more();
  // xterm's 8-bit meta: Alt+letter arrives as the letter with bit 7 set (U+00C1..U+00FA).
  if (cp >= 0xC0 && cp <= 0xFF) {
    const std::uint8_t alt = alt_scan_code(cp - 0x80);
    return alt && (((cp - 0x80) | 0x20) >= 'a' && ((cp - 0x80) | 0x20) <= 'z') ? key_of(alt, true, len)
                                                                               : ignored(len);
  }
  const int cp866 = unicode_to_cp866(cp);
  if (cp866 < 0x80) return ignored(len);  // not in CP866 (or a malformed byte)
  return key_of(static_cast<std::uint8_t>(cp866), false, len);
}

}  // namespace

DecodeResult decode_key(std::string_view bytes, bool at_end) {
  if (bytes.empty()) return need_more();
  if (static_cast<std::uint8_t>(bytes[0]) != kEsc) return decode_char(bytes, at_end);
  if (bytes.size() == 1) return at_end ? key_of(kEsc, false, 1) : need_more();

  const char second = bytes[1];
  if (second == '[') return decode_csi(bytes, at_end);
  if (second == 'O') return decode_ss3(bytes, at_end);
  if (second == kEsc) {
    // ESC before a sequence: Alt with that key (rxvt, and the typed alternative Esc, F-key).
    if (bytes.size() == 2) return at_end ? key_of(kEsc, false, 1) : need_more();
    if (bytes[2] != '[' && bytes[2] != 'O') return key_of(kEsc, false, 1);
    const DecodeResult inner = decode_key(bytes.substr(1), at_end);
    if (inner.kind == Kind::need_more) return inner;
    if (inner.kind == Kind::ignored) return ignored(inner.consumed + 1);
    if (inner.key.extended && inner.key.code >= kF1 && inner.key.code <= kF10)
      return key_of(static_cast<std::uint8_t>(inner.key.code - kF1 + kAltF1), true, inner.consumed + 1);
    return key_of(inner.key.code, inner.key.extended, inner.consumed + 1);
  }
  // Esc then Backspace (Alt-Backspace): Ctrl-Backspace, which most terminals send as a bare
  // Backspace byte.
  if (second == 0x08 || second == 0x7F) return key_of(kCtrlBackspace, false, 2);
  // Esc then a digit: F1..F10 (1..9, 0), the way to F-keys the terminal keeps for itself.
  if (second >= '1' && second <= '9') return key_of(static_cast<std::uint8_t>(kF1 + second - '1'), true, 2);
  if (second == '0') return key_of(kF10, true, 2);
  // Alt+key as ESC prefix: the physical key counts, on the Latin and the Russian layout.
  char32_t cp = 0;
  const std::size_t len = decode_utf8(bytes.substr(1), cp);
  if (len == 0) return at_end ? key_of(kEsc, false, 1) : need_more();
  const std::uint8_t alt = alt_scan_code(cp);
  if (alt) return key_of(alt, true, 1 + len);
  return key_of(kEsc, false, 1);  // Esc, and the next byte is a key of its own
}

}  // namespace platform
