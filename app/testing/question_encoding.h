// The two encodings of a question file, and the program's CP866 text of a UTF-8 question.
//
// A question file is UTF-8 when its text (up to its end or a Ctrl-Z) is valid UTF-8 and holds
// a byte above 0x7F (the byte-order mark counts); every other file is CP866 and read byte for
// byte. A UTF-8 byte-order mark at the very start of the file belongs to no line in either
// encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace app {

enum class QuestionEncoding : std::uint8_t { cp866, utf8 };

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// A character takes at most this many bytes of UTF-8.
inline constexpr std::size_t kMaxUtf8CharBytes = 4;

// Where the first byte below 0x20 stands in the bytes (line ends and Ctrl-Z are among them),
// or their size when there is none.
std::size_t find_control_byte(std::span<const char> bytes);

// Checks bytes for UTF-8, fed in pieces of any size (a sequence may be split between them).
class Utf8Check {
 public:
  void feed(std::span<const char> bytes) { feed_bytes(bytes, false); }
  // Feeds the bytes up to the first one below 0x20 (line ends are among them) and returns how
  // many it took: all of them when there is none, fewer when the bytes stop being UTF-8.
  std::size_t feed_to_control(std::span<const char> bytes) { return feed_bytes(bytes, true); }
  // Feeds one byte below 0x80 (a line end, say): valid only where no sequence is cut.
  void feed_ascii() {
    if (state_ != kAccept) state_ = kReject;
  }
  // No malformed byte so far.
  bool valid() const { return state_ != kReject; }
  // Valid and not inside a sequence: the bytes so far are whole UTF-8.
  bool complete() const { return state_ == kAccept; }
  bool non_ascii() const { return non_ascii_; }
  // Bytes 0x80..0xBF of the valid sequences so far: the bytes fed less the characters.
  std::uint64_t continuation_bytes() const { return continuation_; }

 private:
  // What the next bytes must be: kAccept any start; kNeed1..3 that many of 80..BF; the
  // others the restricted second byte of E0, ED, F0, F4 (no overlong forms, no surrogates,
  // nothing above U+10FFFF); kReject after a malformed byte.
  enum State : std::uint8_t {
    kAccept,
    kNeed1,
    kNeed2,
    kNeed3,
    kAfterE0,
    kAfterED,
    kAfterF0,
    kAfterF4,
    kReject
  };
  void step(std::uint8_t b);
  std::size_t feed_bytes(std::span<const char> bytes, bool to_control);
  // Eight bytes at a time while they are ASCII and two-byte sequences (as Cyrillic is): each
  // byte 110xxxxx above C1 must be followed by one 10xxxxxx, and no other 10xxxxxx may stand.
  // Stops before the first word that is not so (step() then takes it byte by byte, and finds
  // the fault if there is one), or with to_control at the first byte below 0x20; returns the
  // bytes taken. From kAccept or kNeed1 only.
  std::size_t words(const char* p, std::size_t n, bool to_control);

  State state_ = kAccept;
  bool non_ascii_ = false;
  std::uint64_t continuation_ = 0;
};

// A UTF-8 question turned in place into the program's CP866 text. A character CP866 lacks,
// and any malformed or cut sequence, is held as '?' and the first of them is named.
struct HeldQuestion {
  std::size_t size = 0;  // bytes of CP866 text now at the start of the buffer
  int foreign_line =
      0;  // the first one's line, 1 the "#" line (lines end as split_question ends them); 0: none
  char32_t foreign_char = 0;  // that character; U+FFFD for a malformed byte
};
HeldQuestion hold_utf8_question(std::span<char> bytes);

}  // namespace app
