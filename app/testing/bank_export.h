// A topic's questions written out as a bank for the learning platforms, in UTF-8: as GIFT
// (every kind of ours has its GIFT form; a question is left out only where GIFT would read
// its text as something else whatever is escaped: "->" in an answer, a line begun with "//",
// a question begun with "$CATEGORY:" or a format marker) and as Aiken (only a choice with
// one right answer has its Aiken form). What has none is named and left out.
#pragma once

#include <string>
#include <vector>

#include "app/testing/bank_question.h"
#include "app/testing/question_file_text.h"

namespace app {

struct ExportedBank {
  std::string text;                // UTF-8
  std::vector<BankFinding> unfit;  // the questions left out, with their lines in our file
};

// GIFT: the title as the category, then each question, its lines as they are, with its answer
// block: a choice "=" right and "~" wrong, several right answers each of weight 100/n and the
// wrong ones of -100; a typed question "{=answer}"; the choice of "верно" before "неверно"
// as {TRUE} or {FALSE}. The signs ~ = # { } : \ of the text are escaped; an answer that
// begins with "%" gets its weight before it.
ExportedBank gift_text(const QuestionFileRead& file);
// Aiken: the text and each variant on one line (their lines joined by a blank), the variants
// lettered A, B, C ..., then "ANSWER: " and the right one's letter.
ExportedBank aiken_text(const QuestionFileRead& file);

}  // namespace app
