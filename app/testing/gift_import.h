// The import of a GIFT file (the plain-text question format of Moodle and the platforms that
// follow it). Taken: multiple choice with one right answer, multiple answers (the right ones
// of one positive weight, the wrong ones of zero or a negative weight), short answer with one
// answer, true/false (a choice of "верно" and "неверно"), the missing-word form (the blank
// shown as "___"), question names (left out: our questions have none), the format markers
// [moodle], [plain], [markdown] and [html] over plain text, comments, escapes, and the first
// category, whose last part becomes the title. Refused, each question whole with its line:
// matching, numerical answers, essays, feedback texts, other weights, short answers with
// several answers, HTML markup and images, several answer blocks, further categories.
#pragma once

#include <string>
#include <vector>

#include "app/testing/bank_import.h"

namespace app {

BankImport import_gift(const std::vector<std::u32string>& lines);

// True when a GIFT reader would find answer blocks here (a "{" of a question with "=" or "~"
// in it, a true/false or numerical block) or a category line: how a GIFT file is known.
int gift_evidence(const std::vector<std::u32string>& lines);

}  // namespace app
