/*
 * Builds the texts of a test's protocol as pure functions and writes them through a small file
 * holder. The order is create, line for each text, finish; without an open file the last two do
 * nothing, so a caller need not test for one before each line.
 */
#include "app/testing/protocol.h"

#include "platform/cp866.h"
#include "support/locking.h"
#include "support/numbers.h"
#include "support/strings.h"

namespace app {

std::string protocol_file_name(std::string_view data_dir, int student, int topic) {
  // The directory is put in front unchanged, so it must end with its separator. Student 12 and
  // topic 3 give "0012-03.PRT".
  return std::string(data_dir) + support::ZERO_PAD(student, 4) + "-" + support::ZERO_PAD(topic, 2) + ".PRT";
}

std::string protocol_variant_line(int variant, int n, std::string_view time_text) {
  return std::string("Вар-т "_cp) + support::LONG_STR(variant) + "; " + support::LONG_STR(n) +
         std::string(" вопр "_cp) + std::string(time_text);
}

// Each padding fixes where the next column starts: the question number after 4 characters, the
// mark after 9, the answer after 16. For k = 7, question 112 and mark "2/3" the line begins "7
// 112  2/3".
std::string protocol_question_line(int k, int question, std::string_view mark, std::string_view answer) {
  std::string s = support::LONG_STR(k);
  support::PAD_RIGHT(s, 4);
  s += support::LONG_STR(question);
  support::PAD_RIGHT(s, 9);
  s += mark;
  support::PAD_RIGHT(s, 16);
  s += answer;
  return s;
}

std::string marked_variants_text(std::span<const bool> marks) {
  std::string s;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (!marks[i]) continue;
    if (!s.empty()) s += ",";
    // Variants are numbered from 1: marks on the first and third give "1,3", and no marks give an
    // empty text.
    s += support::LONG_STR(static_cast<std::int32_t>(i + 1));
  }
  return s;
}

bool Protocol::create(std::string_view name) { return support::REWRITE_TEXT_OR_FAIL(file_, name); }

void Protocol::line(std::string_view text) {
  if (file_.is_open()) support::WRITE_TEXT_LINE(file_, text);
}

void Protocol::finish() {
  // Makes a second call harmless, as the first one has closed the file.
  if (!file_.is_open()) return;
  support::FLUSH(file_);
  file_.close();
}

}  // namespace app
