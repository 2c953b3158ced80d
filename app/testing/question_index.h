// The question index: where each question of a question file starts, found by scanning the
// text, and its file beside the question file (path + ".ndh"):
//
//   offset 0          4 bytes  the DOS date-and-time stamp of the .que when the index was built
//   offset 4  4*(n+1) bytes    32-bit byte offsets of questions 1..n (each at its "#" line),
//                              then the offset just behind the text
//
// little-endian; n = size / 4 - 2. The index of a UTF-8 text has one byte more behind the
// table, kUtf8IndexMark, and that of a Windows-1251 text kCp1251IndexMark: n and the two
// parts stay what they are, so the index is read and judged as any other, and the index of a
// CP866 text is what it always was, byte for byte. The mark is why a valid index opens a text
// without reading it: a text's encoding depends on much of its text, which only a scan could
// tell again. A text whose index lacks the mark (written by a program that
// knows only CP866) is read as CP866 until the text changes and its index is rebuilt.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/testing/question_encoding.h"

namespace app {

// Limits of a question file.
inline constexpr int kMaxQuestions = 500;
// Bytes from a question's "#" line to the next one, line ends counted; likewise the text
// before the first question and the last question up to the end of the text. They are
// counted in the program's text: in a UTF-8 file each character is one, so the limit and
// every other one means the same in every encoding.
inline constexpr std::uint32_t kMaxQuestionBytes = 1280;
// The bytes such a question may take in its file.
constexpr std::uint32_t max_question_file_bytes(TextEncoding e) {
  return e == TextEncoding::utf8 ? kMaxQuestionBytes * kMaxUtf8CharBytes : kMaxQuestionBytes;
}
inline constexpr int kMaxQuestionLines = 16;
inline constexpr int kMaxVariants = 14;
// Characters of a line kept for display before and after prefixing.
inline constexpr std::size_t kLineKept = 75;
inline constexpr std::size_t kLineShown = 73;
// A text line is read up to this many characters; the rest of the line is skipped.
inline constexpr std::size_t kTextLineChars = 255;
// The file's title (its first line unless that starts a question) is kept up to this.
inline constexpr std::size_t kTitleChars = 79;
// Ctrl-Z ends a text file, as DOS editors leave it.
inline constexpr char kTextEnd = '\x1A';
// The byte behind the table of a UTF-8 text's index, and of a Windows-1251 text's.
inline constexpr std::uint8_t kUtf8IndexMark = 'U';
inline constexpr std::uint8_t kCp1251IndexMark = 'W';

// The offset table: entries 0..n-1 are the starts of questions 1..n, entry n the end; byte
// offsets into the file as it is on disk. Beside them the text's encoding, decided once when
// the index is built or found valid.
struct QuestionOffsets {
  int count = 0;
  std::array<std::uint32_t, kMaxQuestions + 1> at{};
  TextEncoding encoding = TextEncoding::cp866;
  std::uint32_t start(int question) const { return at[static_cast<std::size_t>(question - 1)]; }
  std::uint32_t end() const { return at[static_cast<std::size_t>(count)]; }
};

// Scans a question file's bytes, fed in pieces of any size. Lines end at CR LF, at LF alone
// and at a lone CR; every byte of a line and of its end is counted, so the offsets are the
// file's real positions whatever its line ends, line lengths or encoding. The text ends at
// the end of the bytes or at a Ctrl-Z; a byte-order mark at its start is skipped.
//
// The text's encoding is known only once its evidence is complete, so the scan keeps both
// readings of the limits: the spans in bytes (CP866, Windows-1251) and in characters (UTF-8); the structure
// (lines, "#" lines) is the same in all. finish() takes the reading of the encoding found.
// The encoding is decided on the evidence of the text (EncodingEvidence), however it was cut
// into pieces: a scan that has stopped at a limit still weighs the text until the evidence is
// complete. Once it is, and the text is no UTF-8, the characters are no longer counted.
class QuestionIndexBuilder {
 public:
  enum class Stop { none, too_big, too_many };

  // Takes the next bytes; false once the text has ended, or the scan has stopped and the
  // evidence is complete (the rest need not be fed).
  bool feed(std::span<const char> bytes);
  // Ends the text; false when the scan stopped (stop() says why).
  bool finish();

  Stop stop() const { return stop_; }
  // The question whose span is too big (0: the text before the first question).
  int stopped_question() const { return stopped_question_; }
  // After finish(): the offsets and the text's encoding.
  const QuestionOffsets& offsets() const { return offsets_; }
  // The first line, trimmed, up to 79 characters, in CP866; empty when the file starts with
  // a question.
  const std::string& title() const { return title_; }
  // Bytes from the previous question start (or the file start) to each question start, in
  // order: what the progress click of each question sounds.
  const std::vector<std::uint32_t>& spans() const { return spans_; }

 private:
  // Where one reading of the limits stopped.
  struct Limit {
    Stop stop = Stop::none;
    int question = 0;
  };
  void scan(const char* p, std::size_t n);
  // The rest of the text after the scan has stopped: its encoding alone.
  void weigh(const char* p, std::size_t n);
  void control_byte(char c);
  void begin_line(char first);
  void start_question(std::uint32_t at);
  void check_spans();
  // Characters so far (bytes less the byte-order mark and the continuation bytes).
  std::uint32_t held() const;
  // The text may still be UTF-8: the evidence is not complete, or it says so.
  bool may_be_utf8() const { return !settled_ || *settled_ == TextEncoding::utf8; }
  // The structure is no longer scanned: the characters reading has stopped (it never stops
  // before the bytes reading, as no span has more characters than bytes), or the bytes reading
  // of a text that is no UTF-8.
  bool stopped() const {
    return chars_limit_.stop != Stop::none || (!may_be_utf8() && bytes_limit_.stop != Stop::none);
  }
  // Gives the evidence the bytes of the text, and settles the encoding when it is complete.
  void weigh_bytes(const char* p, std::size_t n);
  void weigh_ascii();

  QuestionOffsets offsets_;
  std::vector<std::uint32_t> spans_;
  std::string first_line_;  // the raw bytes of the title line so far
  std::string title_;
  EncodingEvidence evidence_;
  std::optional<TextEncoding> settled_;  // the encoding once the evidence is complete
  Utf8Check chars_;                      // the characters of the text, while it may be UTF-8
  Limit bytes_limit_;                    // the spans counted in bytes: the text read as CP866
  Limit chars_limit_;                    // the spans counted in characters: the text read as UTF-8
  std::uint32_t pos_ = 0;                // bytes of the file so far
  std::uint32_t span_start_ = 0;         // where the current span began, in bytes
  std::uint32_t held_span_start_ = 0;    // and in characters
  std::uint32_t line_no_ = 0;            // lines begun so far
  std::size_t bom_matched_ = 0;          // bytes of the byte-order mark seen at the start
  bool bom_settled_ = false;             // the start shows whether the mark is there
  bool has_bom_ = false;
  bool in_first_line_ = false;  // the title line is being read
  bool at_line_start_ = true;
  bool after_cr_ = false;  // the previous byte ended a line with CR; an LF now belongs to it
  bool ended_ = false;     // a Ctrl-Z or finish() ended the text, or nothing more is needed
  bool finished_ = false;
  Stop stop_ = Stop::none;
  int stopped_question_ = 0;
};

// The bytes of an index file.
std::vector<std::uint8_t> encode_question_index(std::uint32_t stamp, const QuestionOffsets& offsets);

// What an index file says about the question file, and whether it may be used.
struct IndexCheck {
  bool usable = false;
  QuestionOffsets offsets;
};
// The index is usable when it holds the stamp and at least the end entry, n is not above 500,
// the stamp equals the question file's present stamp, and its offsets can be read safely:
// ascending, no span above what a question may take in the file (max_question_file_bytes of
// the encoding the index gives), the end within the file. `que_size` is the question
// file's size; when the end offset lies before the file's end, `text_ends_at(end)` tells
// whether a Ctrl-Z stands there (a text that ends in Ctrl-Z). An index with the right stamp
// whose end is not the text's end belongs to an older text of the same stamp (DOS stamps
// move in steps of 2 seconds): it is not used.
IndexCheck check_question_index(std::span<const std::uint8_t> ndh, std::uint32_t que_stamp,
                                std::uint64_t que_size,
                                const std::function<bool(std::uint32_t)>& text_ends_at);

// What BUILD_QUESTION_INDEX found in a question file.
struct BuiltQuestionIndex {
  bool built = false;            // the whole text was scanned within the limits
  QuestionOffsets offsets;       // with the text's encoding
  std::string title;             // as QuestionIndexBuilder::title()
  std::uint64_t bytes_read = 0;  // bytes of the file read by the scan, built or not
};

// BUILD_QUESTION_INDEX: scans path + ".que" for its offset table and title; the caller gives
// them to the reader. A file that cannot be opened or read warns with the DOS error text; a
// span above 1280 bytes warns "вопрос #" + number + " слишком велик в файле " + path (for the
// text before the first question: "текст перед первым вопросом слишком велик в файле " +
// path), a 501st
// question "много вопросов в файле " + path; each leaves `built` false. Every question start
// sounds a progress click (silent on a terminal).
BuiltQuestionIndex BUILD_QUESTION_INDEX(std::string_view path);
// The part of a file a span too big belongs to, as the warning names it: "вопрос #" + the
// question's number, or for 0 "текст перед первым вопросом".
std::string too_big_part(int question);

// The title of path + ".que" in the given encoding read afresh (its first line, as the scan
// keeps it); empty when the file starts with a question or cannot be read.
std::string read_question_title(std::string_view path, TextEncoding encoding);

}  // namespace app
