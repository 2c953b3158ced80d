#include "app/testing/bank_question.h"

#include <algorithm>

#include "support/numbers.h"

namespace app {

int BankQuestion::correct_count() const {
  return static_cast<int>(std::count_if(variants.begin(), variants.end(), [](const BankVariant& v) { return v.correct; }));
}

std::string finding_text(const BankFinding& f) {
  return std::string("строка "_cp) + support::LONG_STR(f.line) + ": " + f.what;
}

}  // namespace app
