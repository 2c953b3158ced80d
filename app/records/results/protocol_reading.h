// A protocol file read back into a value (its lines: app/testing/protocol.h). The file lies in
// the shared directory and may be of an older program, cut short by a stop, or edited by hand:
// whatever it holds is read as far as it makes sense, and a line that does not is passed over.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/testing/scoring.h"

namespace app {

// One question line: k (its place in the test), the question's number in the file, the
// outcome its mark gives, and the answer as written (choice: display numbers joined by ",";
// typed: the text judged).
struct ProtocolQuestion {
  int k = 0;
  int question = 0;
  Outcome outcome;
  std::string answer;
  int line = 0;  // its index among the file's lines
};

struct ProtocolRecord {
  std::string student;    // line 1: surname and name
  std::string topic;      // line 2: topic name and the date in words
  int variant = 0;        // line 3
  int n = 0;              // questions the test was to ask
  std::string time_text;  // the rest of line 3
  std::vector<ProtocolQuestion> questions;  // in the order of the file
  std::optional<int> result;                // the per cent of the result line, when there is one
  std::string ending_prefix;                // what stands before it ("" for the normal end)
  int result_line = -1;                     // its index among the file's lines, -1 without one
  int unread_lines = 0;                     // lines after the header that are none of these
};

// The value of a protocol's lines; nothing when the third line is not a variant line
// ("Вар-т " v "; " n " вопр ...") of numbers 0..255 and 0..kMaxQuestions.
std::optional<ProtocolRecord> parse_protocol(std::span<const std::string> lines);

// The outcome a question line's mark gives: "+", "-", or a + "/" + b with 0 <= a < b <= 15.
std::optional<Outcome> parse_outcome_mark(std::string_view mark);
// The display positions of a choice answer ("1,3"): nothing unless it is numbers 1..15 joined
// by ",".
std::optional<std::vector<int>> parse_marked_positions(std::string_view answer);

// The most lines and bytes read of one protocol file: a test writes at most
// kMaxQuestions + 6 lines, each well within a line of text.
inline constexpr int kProtocolLinesRead = 520;
inline constexpr std::size_t kProtocolBytesRead = 64 * 1024;

// A protocol file's lines as read (at most kProtocolLinesRead of at most 255 characters, within
// kProtocolBytesRead, up to a read error); whole when nothing of the file was left unread.
struct ProtocolText {
  std::vector<std::string> lines;
  bool whole = true;
};

// The lines of the protocol file `name`; nothing when it cannot be opened (a link or FIFO is
// refused).
std::optional<ProtocolText> read_protocol_text(std::string_view name);

// Reads and parses the protocol file `name`; nothing when it cannot be opened (a link or FIFO
// is refused), or its third line is not a variant line.
std::optional<ProtocolRecord> read_protocol_file(std::string_view name);

}  // namespace app
