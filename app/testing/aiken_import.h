// The import of an Aiken file: each question a line of text, its variants the lines "A. ..."
// or "A) ..." in the order of the letters, and the line "ANSWER: A" naming the one right
// variant. A question broken anywhere (letters out of order, a line that is no variant, no
// ANSWER line or one that names no variant of it, several letters) is refused whole with its
// line.
#pragma once

#include <string>
#include <vector>

#include "app/testing/bank_import.h"

namespace app {

BankImport import_aiken(const std::vector<std::u32string>& lines);

// The ANSWER lines with a letter after them: how an Aiken file is known.
int aiken_evidence(const std::vector<std::u32string>& lines);

}  // namespace app
