#include "platform/keys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace platform {
namespace {

using Kind = DecodeResult::Kind;

std::string printable(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == 0x1B)
      out += "ESC ";
    else if (c >= 0x21 && c < 0x7F) {
      out += static_cast<char>(c);
      out += ' ';
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "%02X ", c);
      out += buf;
    }
  }
  return out;
}

Key ch(std::uint8_t c) { return {c, false}; }
Key ext(std::uint8_t c) { return {c, true}; }

// Decodes the whole input (with the escape time-out run out at its end) into keys.
std::vector<Key> decode_all(std::string_view in) {
  std::vector<Key> keys;
  while (!in.empty()) {
    DecodeResult r = decode_key(in, true);
    if (r.kind == Kind::need_more || r.consumed == 0 || r.consumed > in.size()) {
      ADD_FAILURE() << "no progress on " << printable(in);
      break;
    }
    if (r.kind == Kind::key) keys.push_back(r.key);
    in.remove_prefix(r.consumed);
  }
  return keys;
}

std::string keys_text(const std::vector<Key>& keys) {
  std::string s;
  for (Key k : keys) s += (k.extended ? "ext " : "chr ") + std::to_string(k.code) + "; ";
  return s;
}

struct Case {
  std::string in;
  std::vector<Key> out;
};

// One row per key: the terminal bytes and the DOS keys they give. The DOS codes are written
// as numbers, not by the names of keys.h, so that the table checks the names as well.
const std::vector<Case> kCases = {
    // Ordinary keys and control characters.
    {"a", {ch('a')}},
    {"Z", {ch('Z')}},
    {"\r", {ch(13)}},
    {"\t", {ch(9)}},
    {"\n", {ch(10)}},  // Ctrl-J, the Ctrl-Enter every terminal can send
    {"\x01", {ch(1)}},
    {std::string(1, '\0'), {ext(3)}},  // Ctrl-@
    // UTF-8 text arrives as CP866.
    {"\xD0\x9F", {ch(0x8F)}},                    // П
    {"\xD0\x90\xD1\x8F", {ch(0x80), ch(0xEF)}},  // Ая
    {"\xD1\x91", {ch(0xF1)}},                    // ё
    {"\xE2\x95\x90", {ch(0xCD)}},                // ═
    {"\xE2\x82\xAC", {}},                        // € is not in CP866: ignored
    {"\xFF"
     "a",
     {ch('a')}},  // malformed byte dropped
    // Function keys.
    {"\x1BOP", {ext(59)}},
    {"\x1BOQ", {ext(60)}},
    {"\x1BOR", {ext(61)}},
    {"\x1BOS", {ext(62)}},
    {"\x1B[15~", {ext(63)}},
    {"\x1B[17~", {ext(64)}},
    {"\x1B[18~", {ext(65)}},
    {"\x1B[19~", {ext(66)}},
    {"\x1B[20~", {ext(67)}},
    {"\x1B[21~", {ext(68)}},
    {"\x1B[11~", {ext(59)}},
    {"\x1B[14~", {ext(62)}},  // vt220/rxvt F1..F4
    {"\x1B[[A", {ext(59)}},
    {"\x1B[[B", {ext(60)}},
    {"\x1B[[C", {ext(61)}},
    {"\x1B[[D", {ext(62)}},
    {"\x1B[[E", {ext(63)}},  // Linux console F1..F5
    {"\x1B[23~", {ext(133)}},
    {"\x1B[24~", {ext(134)}},  // F11, F12
    // Modified function keys: Shift 84+, Ctrl 94+, Alt 104+.
    {"\x1B[1;2P", {ext(84)}},
    {"\x1B[15;2~", {ext(88)}},
    {"\x1B[21;2~", {ext(93)}},
    {"\x1B[1;5Q", {ext(95)}},
    {"\x1B[20;5~", {ext(102)}},
    {"\x1B[1;3R", {ext(106)}},
    {"\x1B[1;3S", {ext(107)}},
    {"\x1B[17;3~", {ext(109)}},
    {"\x1B[19;3~", {ext(111)}},
    {"\x1B[1;7P", {ext(104)}},  // Ctrl-Alt counts as Alt
    {"\x1BO2P", {ext(84)}},
    {"\x1BO1;3S", {ext(107)}},  // SS3 with a modifier
    // Alternatives: Esc then a digit is F1..F10; Esc before an F-key is Alt-F-key.
    {"\x1B"
     "1",
     {ext(59)}},
    {"\x1B"
     "9",
     {ext(67)}},
    {"\x1B"
     "0",
     {ext(68)}},
    {"\x1B\x1BOR", {ext(106)}},
    {"\x1B\x1BOS", {ext(107)}},
    {"\x1B\x1B[17~", {ext(109)}},
    {"\x1B\x1B[19~", {ext(111)}},
    {"\x1B\x1B[21~", {ext(113)}},
    {"\x1B\x1B[A", {ext(72)}},  // Esc before another key: the key itself
    // Cursor block.
    {"\x1B[A", {ext(72)}},
    {"\x1B[B", {ext(80)}},
    {"\x1B[C", {ext(77)}},
    {"\x1B[D", {ext(75)}},
    {"\x1BOA", {ext(72)}},
    {"\x1BOB", {ext(80)}},
    {"\x1BOC", {ext(77)}},
    {"\x1BOD", {ext(75)}},
    {"\x1B[H", {ext(71)}},
    {"\x1B[F", {ext(79)}},
    {"\x1BOH", {ext(71)}},
    {"\x1BOF", {ext(79)}},
    {"\x1B[1~", {ext(71)}},
    {"\x1B[4~", {ext(79)}},
    {"\x1B[7~", {ext(71)}},
    {"\x1B[8~", {ext(79)}},
    {"\x1B[5~", {ext(73)}},
    {"\x1B[6~", {ext(81)}},
    {"\x1B[2~", {ext(82)}},
    {"\x1B[3~", {ext(83)}},
    {"\x1B[Z", {ext(15)}},
    {"\x1B[1;5D", {ext(115)}},
    {"\x1B[1;5C", {ext(116)}},
    {"\x1B[1;5F", {ext(117)}},
    {"\x1B[1;5H", {ext(119)}},
    {"\x1B[5;5~", {ext(132)}},
    {"\x1B[6;5~", {ext(118)}},
    {"\x1B[1;2A", {ext(72)}},  // Shift-Up is Up
    {"\x1BOd", {ext(115)}},
    {"\x1BOc", {ext(116)}},  // rxvt Ctrl-Left/Right
    {"\x1B[7^", {ext(119)}},
    {"\x1B[8^", {ext(117)}},
    {"\x1B[2$", {ext(82)}},  // rxvt modified
    {"\x1BOM", {ch(13)}},    // keypad Enter
    // Alt+letter by the physical key: Latin and Russian layouts, ESC prefix and 8-bit meta.
    {"\x1Bm", {ext(50)}},
    {"\x1B"
     "f",
     {ext(33)}},
    {"\x1BM", {ext(50)}},
    {"\x1B\xD1\x8C", {ext(50)}},  // ESC ь
    {"\x1B\xD0\xB0", {ext(33)}},  // ESC а
    {"\x1B\xD0\xAC", {ext(50)}},  // ESC Ь (Shift held)
    {"\xC3\xAD", {ext(50)}},
    {"\xC3\xA6", {ext(33)}},  // U+00ED, U+00E6
    {"\x1Bq", {ext(16)}},
    {"\x1Bp", {ext(25)}},
    {"\x1B"
     "a",
     {ext(30)}},
    {"\x1Bl", {ext(38)}},
    {"\x1Bz", {ext(44)}},
    {"\x1B\xD0\xB9", {ext(16)}},  // й = Q
    {"\x1B\xD0\xB7", {ext(25)}},  // з = P
    {"\x1B\xD1\x84", {ext(30)}},  // ф = A
    {"\x1B\xD0\xB4", {ext(38)}},  // д = L
    {"\x1B\xD1\x8F", {ext(44)}},  // я = Z
    {"\x1B[27;3;109~", {ext(50)}},
    {"\x1B[109;3u", {ext(50)}},  // modifyOtherKeys / CSI u
    // Ctrl-Enter.
    {"\x1B[27;5;13~", {ch(10)}},
    {"\x1B[13;5u", {ch(10)}},
    {"\x1B[13u", {ch(13)}},
    {"\x1B[27;2;9~", {ext(15)}},
    {"\x1B[97;5u", {ch(1)}},
    {"\x1B[1080;1u", {ch(0xA8)}},  // и
    // Ctrl with @ or ` (control code 0) is Ctrl-@, never the key code 0 of "time over".
    {"\x1B[64;5u", {ext(3)}},
    {"\x1B[96;5u", {ext(3)}},
    {"\x1B[32;5u", {ext(3)}},
    // Esc itself.
    {"\x1B", {ch(27)}},
    {"\x1B\x1B", {ch(27), ch(27)}},
    {"\x1B\r", {ch(27), ch(13)}},
    {"\x1B ", {ch(27), ch(' ')}},
    {"\x1B[", {ext(26)}},
    {"\x1BO", {ext(24)}},  // Alt-[ and Alt-O typed alone
    // Unknown and foreign sequences are consumed whole and give nothing.
    {"\x1B[99~x", {ch('x')}},
    {"\x1B[?1;2cx", {ch('x')}},  // device attributes reply
    {"\x1B[200~x", {ch('x')}},   // bracketed paste mark
    {"\x1B[1 qx", {ch('x')}},    // intermediate byte
    {"\x1BOzx", {ch('x')}},
    {"\x1B[[Zx", {ch('x')}},
    {"\x1B[12;34;56;78;90;12Xx", {ch('x')}},
    {"\x1B[1;5", {}},        // cut short by the time-out
    {"\x1B[1\r", {ch(13)}},  // broken by a control byte
    {"\x1B[A\x1B[B\x1BOP", {ext(72), ext(80), ext(59)}},
};

TEST(KeyDecoder, TableOfSequences) {
  for (const Case& c : kCases) {
    EXPECT_EQ(keys_text(decode_all(c.in)), keys_text(c.out)) << "input: " << printable(c.in);
  }
}

TEST(KeyDecoder, MetaLetterRowUsesPhysicalKeys) {
  // U+00E9 is 'i' with bit 7 set: xterm's 8-bit Alt-I.
  EXPECT_EQ(keys_text(decode_all("\xC3\xA9")), keys_text({ext(23)}));
  const std::string row_q = "qwertyuiop", row_a = "asdfghjkl", row_z = "zxcvbnm";
  const std::string ru_q = "йцукенгшщз", ru_a = "фывапролд", ru_z = "ячсмить";
  auto check_row = [](const std::string& latin, const std::string& russian, int first) {
    std::string_view ru = russian;
    for (std::size_t i = 0; i < latin.size(); ++i) {
      const auto want = keys_text({ext(static_cast<std::uint8_t>(first + i))});
      EXPECT_EQ(keys_text(decode_all(std::string("\x1B") + latin[i])), want) << latin[i];
      const std::string letter(ru.substr(2 * i, 2));
      EXPECT_EQ(keys_text(decode_all("\x1B" + letter)), want) << letter;
    }
  };
  check_row(row_q, ru_q, 16);
  check_row(row_a, ru_a, 30);
  check_row(row_z, ru_z, 44);
}

TEST(KeyDecoder, BackspaceIsBackspaceWhicheverByteTheTerminalSends) {
  // Ctrl-Backspace only where the terminal says Ctrl (CSI u, modifyOtherKeys), or as Esc then
  // Backspace (Alt-Backspace).
  const Case rows[] = {
      {"\x7F", {ch(8)}},
      {"\x08", {ch(8)}},
      {"\x08\x08\x7F", {ch(8), ch(8), ch(8)}},
      {"\x1B[127u", {ch(8)}},
      {"\x1B[8u", {ch(8)}},
      {"\x1B[127;5u", {ch(127)}},
      {"\x1B[8;5u", {ch(127)}},
      {"\x1B[27;5;8~", {ch(127)}},
      {"\x1B[27;5;127~", {ch(127)}},
      {"\x1B\x7F", {ch(127)}},
      {"\x1B\x08", {ch(127)}},
  };
  for (const Case& r : rows) EXPECT_EQ(keys_text(decode_all(r.in)), keys_text(r.out)) << printable(r.in);
}

TEST(KeyDecoder, IncompleteInputWaitsUntilTheTimeOut) {
  const std::string prefixes[] = {"\x1B",      "\x1B[",  "\x1B[1;", "\x1BO",    "\x1B\x1B",
                                  "\x1B\x1BO", "\x1B[[", "\xD0",    "\x1B\xD1", "\xE2\x95"};
  for (const std::string& p : prefixes) {
    EXPECT_EQ(decode_key(p, false).kind, Kind::need_more) << printable(p);
    const DecodeResult r = decode_key(p, true);
    EXPECT_NE(r.kind, Kind::need_more) << printable(p);
    EXPECT_GE(r.consumed, 1u) << printable(p);
    EXPECT_LE(r.consumed, p.size()) << printable(p);
  }
  EXPECT_EQ(decode_key("", true).kind, Kind::need_more);
  // A complete key does not wait for more.
  const DecodeResult f1 = decode_key("\x1BOPx", false);
  EXPECT_EQ(f1.kind, Kind::key);
  EXPECT_EQ(f1.consumed, 3u);
}

TEST(KeyDecoder, NeverReportsMoreThanItWasGiven) {
  // Every prefix of every row: progress within bounds, at the end or not.
  for (const Case& c : kCases) {
    for (std::size_t len = 1; len <= c.in.size(); ++len) {
      const std::string_view in(c.in.data(), len);
      for (bool at_end : {false, true}) {
        const DecodeResult r = decode_key(in, at_end);
        if (r.kind == Kind::need_more) {
          EXPECT_FALSE(at_end) << printable(in);
          continue;
        }
        EXPECT_GE(r.consumed, 1u) << printable(in);
        EXPECT_LE(r.consumed, in.size()) << printable(in);
      }
    }
  }
}

}  // namespace
}  // namespace platform
