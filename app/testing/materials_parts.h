// The three parts of a topic's printed test materials, as functions of what they print: the
// questions with page breaks by lines per page (part 1), the answer key (part 2) and the
// blank answer sheet (part 3). They print through a sink (the print output, or a test's
// recording) and stop at the first line the sink refuses.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/testing/question_reader.h"

namespace app {

// Prints text and then line_ends line ends; false when the printout is to stop (a failure,
// or the user stopped it).
using PrintSink = std::function<bool(std::string_view text, int line_ends)>;

// The page line counter of a printout: PRINT_COUNTED and PRINT_COUNTED_LINES count what they
// print; a form feed is printed as a line of its own, not counted, and starts the page anew.
class CountedPrint {
 public:
  explicit CountedPrint(PrintSink sink) : sink_(std::move(sink)) {}

  bool PRINT_COUNTED(std::string_view text);               // one line end; counter + 1
  bool PRINT_COUNTED_LINES(std::string_view text, int n);  // n line ends; counter + n
  bool form_feed();                                        // "\f" and a line end; counter 0
  int lines() const { return lines_; }
  void restart() { lines_ = 0; }

 private:
  PrintSink sink_;
  int lines_ = 0;
};

inline constexpr char kFormFeed = '\f';
inline constexpr int kPageWidth = 80;
inline constexpr int kGridRows = 50, kGridColumns = 6;
inline constexpr int kGridAnswerChars = 9;

// What the parts print of one question of the draw.
struct PrintedQuestion {
  std::vector<std::string> lines;  // part 1: the lines under "Вопрос k."
  std::string answer;              // part 2: its entry in the key
};

// A question as read (`read`: without errors). Part 1 prints all its lines in proof-reading
// mode or when it has more than one variant; of a typed-answer question otherwise only the
// text before its variant, so the answer is not printed. Part 2's answer: a typed question's
// variant line from its second character on; the capital letters of a choice question's
// correct variants in their order; "Ошибка" when the question could not be read.
PrintedQuestion printed_question(const QuestionLayout& q, bool read, bool proof_reading);

// The grid of the key and the sheet: 50 lines of 6 columns; column f of line e holds the
// number k = (f - 1) * 50 + e (3 characters, right-aligned), a blank and entries[k - 1]
// padded or cut to 9 characters, for every k up to the number of entries; trailing blanks
// are removed.
std::vector<std::string> answer_grid(std::span<const std::string> entries);

// The header of parts 1 and 2.
struct MaterialsHeading {
  std::string topic;  // the topic's name, trimmed
  int variant = 0;
  int questions = 0;  // q
  int in_topic = 0;   // SQ
};

// Question k (1..q) of the draw, read afresh.
using QuestionSource = std::function<PrintedQuestion(int k)>;

// Part 1: the title centred in 80 columns, the variant line, then each question after an
// empty line, or after a form feed when lines per page is not 0 and the question would not
// fit the page; the closing line centred, with a form feed, as one line.
bool print_questions(CountedPrint& out, const MaterialsHeading& h, int lines_per_page,
                     const QuestionSource& question);
// Part 2: the title, the variant line and an empty line, the grid of answers, a form feed.
bool print_answer_key(CountedPrint& out, const MaterialsHeading& h, const QuestionSource& question);
// Part 3: the name and group line, the variant line and an empty line, the grid of numbers
// 1..300 with blank entries, a form feed.
bool print_answer_sheet(CountedPrint& out);

}  // namespace app
