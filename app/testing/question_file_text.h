// Our question files as text, both ways, for the banks that come in and go out: the file a
// bank's questions make (CP866, lines ending in CR LF), and the questions a file holds, read
// as the question reader reads them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/testing/bank_question.h"

namespace app {

// A question's lines: "# " and its first line, two blanks before each further line of the
// text; "+ " or "- " and a variant's first line, two blanks before each further one.
std::string question_text(const BankQuestion& q);

// A file: its title first (without a "#" before it, 79 characters at most; none when empty),
// then the questions.
std::string question_file_text(std::string_view title, const std::vector<BankQuestion>& questions);

// The bytes a question file is written in: its CP866 text, unless the reader would take
// that text for another encoding (text_encoding.h: pseudographics may read as UTF-8), which
// is then written in UTF-8 after the byte-order mark, so that the program reads it as meant.
std::string question_file_bytes(std::string_view cp866);

// A question file's bytes as lines of CP866, whatever the file's encoding (a character CP866
// lacks is '?'); the text ends at a Ctrl-Z.
std::vector<std::string> question_file_lines(std::string_view bytes);

struct QuestionFileRead {
  std::string title;
  std::vector<BankQuestion> questions;  // those that read without error, line: of their "#"
  std::vector<BankFinding> errors;      // a question with an error, left out
  int questions_in_file = 0;
};

// The questions of the lines, each checked as the check of a topic checks it (split_question):
// a question with an error is left out and named with its number and the error. The marks
// and indents of the file do not belong to the parts: a line loses up to two leading blanks
// (the first line of the text and of a variant all of them), and its trailing ones; empty
// lines are left out.
QuestionFileRead read_question_file(const std::vector<std::string>& lines);

}  // namespace app
