// The encoding of a text written outside the program (a question file, a student list):
// UTF-8, CP866 or Windows-1251, decided once on the evidence of the text (EncodingEvidence)
// and used by every reader of such files.
//
// The rule (decide()):
// - UTF-8 when the text begins with the byte-order mark, or when it holds sequences of UTF-8
//   and at most one malformed byte to every kUtf8SequencesPerFault of them: a stray byte
//   does not make a UTF-8 file another encoding (its line is then at fault, not the file),
//   while CP866 and Windows-1251 text is malformed UTF-8 at nearly every letter.
// - Otherwise Windows-1251 when its reading of the bytes above 0x7F is likelier as Russian
//   text than the CP866 reading by at least kCp1251Margin (in natural logarithm): the bytes
//   are scored against the frequencies of Russian letters, as each code page places them.
//   The bytes 0xB0..0xDF (pseudographics in CP866, capitals in Windows-1251) weigh nothing
//   either way, so a CP866 text with boxes and tables is never taken for Windows-1251.
// - Otherwise CP866, the program's own: a text without decisive evidence (short, or ASCII)
//   is read byte for byte, as it always was.
// A text of names (TextKind::names: a student list) holds Russian letters, digits, blanks and
// hyphens and next to nothing else above 0x7F: there, after the UTF-8 rule, the encoding is
// the reading in which fewer of the bytes above 0x7F are no Russian letter (Windows-1251
// capitals read in CP866 are pseudographics, CP866 letters read in Windows-1251 mostly signs
// and Serbian letters), so that one name, and names in capitals, are read right; when both
// readings are alike in that, the likelier as Russian text decides (cp1251_advantage() above
// 0), with no margin: a wrong reading either way would be names of other letters. A text of
// names with more whole UTF-8 sequences than malformed bytes is UTF-8 gone wrong (names in
// either code page are malformed at nearly every letter), and is decided as any text. Any
// other text keeps the rule above: pseudographics may stand in it, so one word, or capitals
// alone, of Windows-1251 stay CP866 there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace app {

enum class TextEncoding : std::uint8_t { cp866, utf8, cp1251 };

// What a text from outside holds, which tells how its encoding is decided (see above).
enum class TextKind : std::uint8_t {
  any,    // letters, signs and pseudographics: a question file, a question bank
  names,  // names in letters, with digits, blanks and hyphens: a student list
};

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// A character takes at most this many bytes of UTF-8.
inline constexpr std::size_t kMaxUtf8CharBytes = 4;
// Sequences of UTF-8 that one malformed byte may stand among in a UTF-8 text.
inline constexpr std::uint64_t kUtf8SequencesPerFault = 8;
// How much likelier the Windows-1251 reading must be: e^12, about 160000 to 1. A Windows-1251
// text of a few lines passes it by far, a Russian text in CP866 never comes near it.
inline constexpr double kCp1251Margin = 12.0;

// Where the first byte below 0x20 stands in the bytes (line ends and Ctrl-Z are among them),
// or their size when there is none.
std::size_t find_control_byte(std::span<const char> bytes);

// Checks bytes for UTF-8, fed in pieces of any size (a sequence may be split between them).
// A malformed byte does not stop the check: it is counted, and the check goes on at the next
// byte, so that each byte of a malformed or cut sequence is one malformed character (the
// conversion of a UTF-8 question never holds more characters than that).
class Utf8Check {
 public:
  void feed(std::span<const char> bytes) { feed_bytes(bytes, false); }
  // Feeds the bytes up to the first one below 0x20 (line ends are among them) and returns how
  // many it took: all of them when there is none.
  std::size_t feed_to_control(std::span<const char> bytes) { return feed_bytes(bytes, true); }
  // Feeds one byte below 0x80 (a line end, say): it cuts a sequence it stands in.
  void feed_ascii() { break_sequence(); }
  // The bytes have ended: a sequence they cut is malformed.
  void end() { break_sequence(); }
  // The bytes were cut where they were kept (a long line): a sequence the cut falls in is no
  // fault, and is left out.
  void drop_cut_sequence();

  // No malformed byte so far.
  bool valid() const { return malformed_ == 0; }
  // Valid and not inside a sequence: the bytes so far are whole UTF-8.
  bool complete() const { return malformed_ == 0 && state_ == kAccept; }
  // A byte above 0x7F was fed.
  bool non_ascii() const { return non_ascii_; }
  // Sequences of two to four bytes taken whole.
  std::uint64_t sequences() const { return sequences_; }
  // Bytes that belong to no whole sequence (an open sequence is not counted yet).
  std::uint64_t malformed_bytes() const { return malformed_; }
  // Bytes 0x80..0xBF continuing a sequence (the open one's too): the bytes fed less the
  // characters, a malformed byte being one character.
  std::uint64_t continuation_bytes() const { return continuation_; }

 private:
  // What the next byte must be: kAccept any start; kNeed1..3 that many of 80..BF; the others
  // the restricted second byte of E0, ED, F0, F4 (no overlong forms, no surrogates, nothing
  // above U+10FFFF).
  enum State : std::uint8_t { kAccept, kNeed1, kNeed2, kNeed3, kAfterE0, kAfterED, kAfterF0, kAfterF4 };
  void step(std::uint8_t b);
  // The open sequence, if any, is malformed: each of its bytes is one character.
  void break_sequence();
  std::size_t feed_bytes(std::span<const char> bytes, bool to_control);
  // Eight bytes at a time while they are ASCII and two-byte sequences (as Cyrillic is): each
  // byte 110xxxxx above C1 must be followed by one 10xxxxxx, and no other 10xxxxxx may stand.
  // Stops before the first word that is not so (step() then takes it byte by byte), or with
  // to_control at the first byte below 0x20; returns the bytes taken. From kAccept, or from
  // kNeed1 with the sequence's last byte due.
  std::size_t words(const char* p, std::size_t n, bool to_control);

  State state_ = kAccept;
  std::uint8_t open_ = 0;  // bytes of the open sequence so far, its lead included
  bool non_ascii_ = false;
  std::uint64_t sequences_ = 0;
  std::uint64_t malformed_ = 0;
  std::uint64_t continuation_ = 0;
};

// How often each byte above 0x7F stands in a text.
using HighByteCounts = std::array<std::uint64_t, 128>;

// How much likelier the bytes are as Russian text read in Windows-1251 than read in CP866,
// in natural logarithm (negative: the CP866 reading is the likelier one).
double cp1251_advantage(const HighByteCounts& counts);

// How many of the bytes above 0x7F are no Russian letter read in the encoding (CP866 or
// Windows-1251).
std::uint64_t non_russian(const HighByteCounts& counts, TextEncoding encoding);

// What decides a text's encoding, gathered as its bytes are fed: the UTF-8 of its first
// bytes and how often each byte above 0x7F stands in them. The evidence is the text up to its
// kEvidenceHighBytes-th byte above 0x7F (thousands of letters, far more than any decision
// needs) and no further than kEvidenceBytes: so it is the same however the text is cut into
// pieces, and a text of any length is weighed in bounded time. The byte-order mark is the
// caller's to leave out.
inline constexpr std::uint64_t kEvidenceHighBytes = 16384;
inline constexpr std::uint64_t kEvidenceBytes = std::uint64_t{4} << 20;

class EncodingEvidence {
 public:
  // Takes the bytes as far as the evidence goes.
  void feed(std::span<const char> bytes);
  // A byte below 0x80 that feed() is not given (a line end).
  void feed_ascii();
  // The text has ended: a sequence it cuts is malformed.
  void end();
  // As Utf8Check::drop_cut_sequence (a line cut where it was kept).
  void drop_cut_sequence();

  // The evidence is complete: the rest of the text changes nothing.
  bool full() const { return full_; }
  const Utf8Check& utf8() const { return utf8_; }
  const HighByteCounts& high_bytes() const { return high_; }
  // The encoding of the text fed, complete or ended (end()), being of the kind given; `bom`:
  // the text began with the byte-order mark.
  TextEncoding decide(bool bom, TextKind kind = TextKind::any) const;

 private:
  // Counts the bytes that belong to the evidence and returns how many they are.
  std::size_t count(std::span<const char> bytes);
  Utf8Check utf8_;
  HighByteCounts high_{};
  std::uint64_t bytes_ = 0, high_total_ = 0;
  bool full_ = false;
};

// The Unicode character of a Windows-1251 byte (0x98, which has none, as U+0098).
char32_t cp1251_to_unicode(std::uint8_t b);
// The CP866 byte of a Windows-1251 byte, or -1 when CP866 lacks its character.
int cp1251_to_cp866(std::uint8_t b);
// CP866 text in Windows-1251; a character Windows-1251 lacks (pseudographics) becomes '?'.
std::string cp866_to_cp1251(std::string_view cp866);

}  // namespace app
