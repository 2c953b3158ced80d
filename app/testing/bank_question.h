// A question of a bank as our question files hold it, in parts: the lines of its text and of
// each variant, CP866, without the marks and indents of the file. What the import of a GIFT or
// Aiken file makes, what the export reads from a question file, and what they tell of the
// questions they leave out (findings with the line of the file they were found at).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/cp866.h"

namespace app {

struct BankVariant {
  bool correct = false;
  std::vector<std::string> lines;  // at least one; none empty

  bool operator==(const BankVariant&) const = default;
};

// One "+" variant: a typed question, its answer the variant's one line. Two or more variants:
// a choice, of several answers when more than one is correct.
struct BankQuestion {
  int line = 0;                   // of the file it came from, from 1
  std::vector<std::string> text;  // at least one line; none empty
  std::vector<BankVariant> variants;

  bool typed() const { return variants.size() == 1; }
  int correct_count() const;
  // The same question: its line in a file does not count.
  bool operator==(const BankQuestion& o) const { return text == o.text && variants == o.variants; }
};

// The true/false question of GIFT in our kinds: a choice between these two variants.
inline constexpr std::string_view kTrueVariant = "верно"_cp;
inline constexpr std::string_view kFalseVariant = "неверно"_cp;

struct BankFinding {
  int line = 0;      // of the file, from 1
  std::string what;  // CP866
};

// "строка " + line + ": " + what.
std::string finding_text(const BankFinding& f);

}  // namespace app
