#include "app/records/import/list_line.h"

#include <string>
#include <vector>

#include "app/records/import/list_file.h"
#include "platform/cp866.h"
#include "support/split.h"
#include "support/strings.h"

namespace app {
namespace {

constexpr int kNameWords = 3;

// The words of a text, trimmed before each, into the table; their count.
int split_words(std::string_view text, support::StringTable& words) {
  return support::split_dyn(support::trimmed(text), ' ', kListWords, kListWordLength, words, true);
}

// The CP866 bytes above 0x7F that are letters: А..п, р..я and Ё..ў; the rest are
// pseudographics and signs.
bool cp866_letter(unsigned char b) { return b < 0xB0 || (b >= 0xE0 && b <= 0xF7); }

// What is wrong with a name, the worst first: a character CP866 lacks, then one that is no
// letter (its character into `character`), a control byte, the length.
LineFault name_fault(std::string_view name, char32_t& character) {
  LineFault fault = name.size() > kStoredNameLength ? LineFault::long_name : LineFault::none;
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (c == kForeignMark) return LineFault::foreign_letter;
    if (b >= 0x80 && !cp866_letter(b) && fault != LineFault::not_a_letter) {
      fault = LineFault::not_a_letter;
      character = platform::cp866_to_unicode(b);
    }
    if ((b < 0x20 || b == 0x7F) && fault != LineFault::not_a_letter) fault = LineFault::control_byte;
  }
  return fault;
}

// The rank of a fault among those of the names: the line reports the highest.
int rank(LineFault f) {
  switch (f) {
    case LineFault::foreign_letter: return 3;
    case LineFault::not_a_letter: return 2;
    case LineFault::none: return 0;
    default: return 1;
  }
}

}  // namespace

ScoreWord credit_score(std::string_view word, std::uint8_t& score) {
  score = 0;
  std::string_view digits = word;
  const bool negative = !digits.empty() && digits.front() == '-';
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return ScoreWord::not_a_number;
  unsigned value = 0;
  for (const char c : digits) {
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > 255) return ScoreWord::out_of_range;
  }
  if (negative && value != 0) return ScoreWord::out_of_range;
  score = static_cast<std::uint8_t>(value);
  return ScoreWord::valid;
}

bool number_word(std::string_view word) {
  if (!word.empty() && (word.front() == '-' || word.front() == '+')) word.remove_prefix(1);
  return !word.empty() && word.front() >= '0' && word.front() <= '9';
}

ParsedListLine parse_list_line(std::string_view line, support::StringTable& words) {
  ParsedListLine parsed;
  std::string text(line);
  for (char& c : text)
    if (c == '\t' || c == '\v' || c == '\f') c = ' ';
  if (support::trimmed(text).empty()) {
    parsed.empty = true;
    return parsed;
  }

  // The words of the whole line, to tell whether the cut at 255 characters changes them.
  std::vector<std::string> whole;
  if (text.size() > kListLineLength) {
    const int n = split_words(text, words);
    for (int i = 1; i <= n; ++i) whole.emplace_back(words.get(i));
  }
  const int w = split_words(std::string_view(text).substr(0, kListLineLength), words);
  if (!whole.empty()) {
    bool same = static_cast<int>(whole.size()) == w;
    for (int i = 1; same && i <= w; ++i) same = whole[static_cast<std::size_t>(i - 1)] == words.get(i);
    if (!same) {
      parsed.fault = LineFault::long_line;
      return parsed;
    }
  }

  int name_words = 0;
  while (name_words < std::min(w, kNameWords) && !number_word(words.get(name_words + 1))) ++name_words;
  if (name_words == 0) {
    parsed.fault = LineFault::no_surname;
    return parsed;
  }
  std::array<std::string, kNameWords> names;
  for (int i = 1; i <= name_words; ++i) {
    names[static_cast<std::size_t>(i - 1)] = words[i];
    char32_t character = 0;
    const LineFault fault = name_fault(names[static_cast<std::size_t>(i - 1)], character);
    if (rank(fault) > rank(parsed.fault)) {
      parsed.fault = fault;
      parsed.character = character;
    }
  }
  if (parsed.fault != LineFault::none) return parsed;

  ListStudent& s = parsed.student;
  s.name = normalised_name(names[0], names[1], names[2]);
  const int last_score = std::min(w, name_words + static_cast<int>(kCreditSlots));
  for (int k = name_words + 1; k <= last_score; ++k) {
    std::uint8_t score = 0;
    switch (credit_score(words.get(k), score)) {
      case ScoreWord::out_of_range: ++s.scores_out_of_range; break;
      case ScoreWord::not_a_number: ++s.scores_not_numbers; break;
      case ScoreWord::valid: break;
    }
    s.scores[static_cast<std::size_t>(k - name_words - 1)] = score;
  }
  return parsed;
}

}  // namespace app
