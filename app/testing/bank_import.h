// What the import of a bank (GIFT or Aiken) makes of it: the questions put in our format's
// limits, each whole or not at all, and the findings of what was left out, with the lines of
// the file. The formats' readers give each question in its parts as characters (RawQuestion);
// take() puts it in CP866, wraps its long lines at blanks to the width the screen shows, and
// keeps it or refuses it whole.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/testing/bank_question.h"
#include "app/testing/question_index.h"

namespace app {

// The widest line of a question's text, and of a variant, that the screen shows whole: the
// text stands after "# " (the first line) or two blanks, a variant after its letter, point
// and two blanks (the first line) or four blanks.
inline constexpr std::size_t kBankTextWidth = kLineShown - 2;
inline constexpr std::size_t kBankVariantWidth = kLineShown - 4;

struct RawVariant {
  bool correct = false;
  std::vector<std::u32string> lines;
};
struct RawQuestion {
  int line = 0;
  std::vector<std::u32string> text;
  std::vector<RawVariant> variants;
};

struct BankImport {
  std::string title;  // CP866; empty: the question file gets none
  std::vector<BankQuestion> questions;
  std::vector<BankFinding> findings;  // in the order of the file

  void refuse(int line, std::string what) { findings.push_back({line, std::move(what)}); }
  // The question kept when it fits our format and the file has room for it; else refused.
  void take(const RawQuestion& q);
};

// The pieces of a line, each at most `width` characters, cut at blanks (the blank at a cut is
// dropped); false when a word is longer than that.
bool wrap_line(const std::string& line, std::size_t width, std::vector<std::string>& pieces);

}  // namespace app
