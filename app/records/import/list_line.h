// One line of a student list file made into a student: the words of the line, the names
// normalised as every store writes them, and the credit scores.
//
// The line (CP866, its tabs taken as blanks) is read up to 255 characters and trimmed; an
// empty line is skipped. It is split at blanks into at most 8 words of at most 80
// characters, the rest trimmed before each word (SPLIT_DYN with the trimming switch on), so
// runs of blanks count as one and text after the eighth word is ignored. The surname, first
// name and patronymic are the first words, at most three, up to the first number (a word
// that begins with a digit, a sign before it or not): a number is never a name, so a line
// without a patronymic has its scores right after the first name. The up to 5 words after
// the names are the scores of credits 1..5.
//
// A line is refused, never stored changed, when a name would be cut or mangled: a name longer
// than its field (20 characters), a name holding a character CP866 lacks (kForeignMark), a
// control byte or a character above 0x7F that is no letter (pseudographics, signs, the
// no-break space: what a file read in the wrong encoding gives), or a line longer than 255
// characters whose words the cut would change; and a line that begins with a number, having
// no surname. A line that is no text in its file's encoding (ListLine::malformed) is refused
// by the import before it is read.
//
// A score word that is no decimal integer (an optional sign, then digits) leaves that score
// 0, and so does an integer outside 0..255, which the 8-bit score cannot hold (never stored
// wrapped); either is counted so that the import can name the line.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "app/records/students/person_names.h"
#include "app/variables.h"
#include "support/heap_strings.h"

namespace app {

inline constexpr int kListWords = 8;
inline constexpr int kListWordLength = 80;
inline constexpr std::size_t kListLineLength = 255;
inline constexpr std::size_t kStoredNameLength = 20;  // P3, P4, P5

enum class LineFault : std::uint8_t {
  none,
  long_line,       // longer than 255 characters, and the cut would change its words
  long_name,       // a name longer than 20 characters
  no_surname,      // the first word is a number
  foreign_letter,  // a name with a character CP866 lacks
  control_byte,    // a name with a control byte
  not_a_letter,    // a name with a character above 0x7F that is no letter
  not_text,        // a line that is no text in its file's encoding
};

enum class ScoreWord : std::uint8_t { valid, not_a_number, out_of_range };

// The score of a word: valid gives its value; the others leave score 0.
ScoreWord credit_score(std::string_view word, std::uint8_t& score);
// Whether a word is a number, and so no name: it begins with a digit, or with a sign and one.
bool number_word(std::string_view word);

struct ListStudent {
  PersonName name;
  std::array<std::uint8_t, kCreditSlots> scores{};
  int scores_out_of_range = 0;  // score words that were integers outside 0..255
  int scores_not_numbers = 0;   // score words that were no integers
};

struct ParsedListLine {
  bool empty = false;  // nothing but blanks: skipped
  LineFault fault = LineFault::none;
  char32_t character = 0;  // for not_a_letter: the character
  ListStudent student;     // when neither empty nor refused
};

// The student of a line. `words` is the import's table of at least 8 heap strings; it holds
// the line's words afterwards.
ParsedListLine parse_list_line(std::string_view line, support::StringTable& words);

}  // namespace app
