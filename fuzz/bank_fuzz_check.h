// What the fuzz targets of the bank imports check on each import: the questions taken keep
// our format's limits and read back from the file made without an error, each as it was
// taken; the findings name lines of the text; a GIFT export of the questions brings them back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/testing/bank_export.h"
#include "app/testing/bank_format.h"
#include "app/testing/bank_import.h"
#include "app/testing/bank_text.h"
#include "app/testing/gift_import.h"
#include "app/testing/question_file_text.h"
#include "fuzz/fuzz_kit.h"

namespace fuzz {

inline void check_bank_import(const app::BankText& text, const app::BankImport& imported) {
  require(imported.questions.size() <= static_cast<std::size_t>(app::kMaxQuestions));
  for (const app::BankFinding& f : imported.findings)
    require(f.line >= 1 && static_cast<std::size_t>(f.line) <= text.lines.size());
  const std::string file = app::question_file_bytes(app::question_file_text(imported.title, imported.questions));
  const app::QuestionFileRead read = app::read_question_file(app::question_file_lines(file));
  require(read.errors.empty());
  require(read.questions == imported.questions);
  const app::ExportedBank exported = app::gift_text(read);
  const app::BankImport again = app::import_gift(app::decode_bank_text(exported.text).lines);
  require(again.findings.empty());
  // Every question comes back but those GIFT cannot hold, which are named.
  std::vector<app::BankQuestion> expected;
  std::size_t unfit = 0;
  for (const app::BankQuestion& q : read.questions) {
    if (unfit < exported.unfit.size() && exported.unfit[unfit].line == q.line) ++unfit;
    else expected.push_back(q);
  }
  require(unfit == exported.unfit.size());
  require(again.questions == expected);
}

}  // namespace fuzz
