// The question reader: the one open question file of the process with its offset table, and
// the question last read, as a layout and as the display lines the answer menu draws. The
// test and the printing of test materials share it. Created at start-up (and by each test)
// after the memory budget, installed with QuestionReaderScope, reached through
// question_reader(); what it holds changes only through its operations.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/testing/question_index.h"
#include "platform/installed.h"
#include "support/file_access.h"
#include "support/heap_strings.h"

namespace app {

// What READ_QUESTION does with an error of the question.
enum class ReportMode : std::uint8_t {
  silent = 0,   // nothing shown; the result is still false
  warning = 1,  // a warning box
  listing = 2,  // a line in the error listing
};

// The errors of one question, in the order they are found. long_answer: the correct answer
// of a typed question is longer than a student can type (kTypedAnswerChars). not_in_cp866:
// a character of a UTF-8 or Windows-1251 file that the program's text cannot hold, or a
// malformed byte of a UTF-8 file (found when the question is converted).
enum class QuestionError : std::uint8_t {
  many_lines,
  many_variants,
  no_variants,
  empty,
  no_correct,
  long_answer,
  not_in_cp866
};
// The message of an error, without the question's number; not_in_cp866 names the character
// (U+FFFD: a malformed byte) and its line in the question.
std::string question_error_text(QuestionError e, char32_t character = 0, int line = 0);

// One question split into display lines: 1-based line numbers; variant_start[0] is the first
// line of the text, variant_start[i] the first line of variant i (1..variants), and
// variant_start[variants + 1] = lines + 1, so variant i runs to variant_start[i + 1] - 1.
struct QuestionLayout {
  std::vector<std::string> lines;  // lines[0] is line 1
  int variants = 0;
  std::array<int, kMaxVariants + 2> variant_start{};
  std::array<bool, kMaxVariants + 1> correct{};  // index 1..variants
  int correct_count = 0;
  std::vector<QuestionError> errors;

  int line_count() const { return static_cast<int>(lines.size()); }
  // Line i, 1..line_count().
  const std::string& line(int i) const { return lines[static_cast<std::size_t>(i - 1)]; }
};

// The lower-case variant letters "абвгдежзиклмно" (the alphabet without "й").
char variant_letter(int variant);

// Splits a question's bytes (its "#" line first) as the reader does: lines at CR LF, LF and a
// lone CR (a last line without its end is taken too), at most 75 characters kept of each;
// variants lettered, or marked in proof-reading mode; continuation lines indented; trailing
// blanks removed and lines cut to 73 characters. Stops at the 17th line and at the 15th
// variant (neither is kept). The errors follow: no variants, an empty question, none
// correct, a typed answer too long to type.
QuestionLayout split_question(std::span<const char> bytes, bool proof_reading);

// Puts the variants into a new order: new position i gets old variant order[i - 1], all its
// lines and its correct flag, and the letter of position i; the text stays first. An order
// that is not a permutation of 1..variants leaves the question as it is.
void reorder_variants(QuestionLayout& q, std::span<const std::uint16_t> order);

// A question file opened through its index (OPEN_INDEXED_QUESTION_FILE), as the reader
// takes it.
struct IndexedQuestionFile {
  support::DosFile file;  // untyped, record size 1; closed when the file could not be opened
  QuestionOffsets offsets;
  std::string title;             // found by a scan of the text; empty when the index came from its file
  std::uint64_t bytes_read = 0;  // bytes of the text read to find or to build the index
};

class QuestionReader {
 public:
  QuestionReader();  // takes its line table from the installed memory budget
  QuestionReader(const QuestionReader&) = delete;
  QuestionReader& operator=(const QuestionReader&) = delete;

  // The file and its index.

  // Takes a file just opened with its index in place of the one it had; true when it now
  // holds an open file. A file that was not opened leaves no index.
  bool take(IndexedQuestionFile opened);
  // Closes the question file; its index stays known. Errors are ignored.
  void close();
  bool is_open() const { return file_.is_open(); }
  // The open file's offset table and title, as its index gave them.
  const QuestionOffsets& offsets() const { return offsets_; }
  int question_count() const { return offsets_.count; }
  // The open file's encoding, decided with its index: a question of a UTF-8 or Windows-1251
  // file is converted as it is read, and the error listing is written in the file's encoding.
  TextEncoding encoding() const { return offsets_.encoding; }
  // The title found by the last scan of the text; empty when the index came from its file.
  const std::string& title() const { return title_; }

  // The question.

  // Loads question `number` of the open file, as READ_QUESTION (below) says.
  bool read(int number, ReportMode mode);
  // The present question's variants in a new order (reorder_variants), its display lines too.
  void reorder_variants(std::span<const std::uint16_t> order);
  // The question last read, in its present order; empty before the first, and after a read
  // that got no bytes of it.
  const QuestionLayout& layout() const { return layout_; }

  // The present question's lines as the answer menu draws them (a table of heap strings):
  // the layout's lines, with what the test shows in them since.
  const support::StringTable& display_lines() const { return lines_; }
  // The correct variants shown: "+" stands in place of the point after their letters.
  void mark_correct_variants();
  // The answer line of a typed question shows `text` in its place: the field the student
  // types the answer in.
  void show_answer_field(std::string_view text);

  // Correct-answer marks stay visible: "+" or "-" stands in place of the letter's point.
  bool proof_reading() const { return proof_reading_; }
  void set_proof_reading(bool on) { proof_reading_ = on; }

  // Errors that READ_QUESTION has reported, in every mode.
  int error_count() const { return error_count_; }
  // Bytes read from question files by the reader, the index scans included.
  std::uint64_t bytes_read() const { return bytes_read_; }

  // For its lifetime READ_QUESTION's listing mode writes each error into `listing` (the
  // check of a file lends its error listing); without one, or with a listing that is not
  // open, the line is dropped and the error still counted.
  class ListingScope {
   public:
    ListingScope(QuestionReader& reader, support::DosFile& listing);
    ~ListingScope();
    ListingScope(const ListingScope&) = delete;
    ListingScope& operator=(const ListingScope&) = delete;

   private:
    QuestionReader& reader_;
    support::DosFile* previous_;
  };

 private:
  void forget_question();
  void show_layout();
  void report(const std::string& text, int number, ReportMode mode);

  // The open question file (untyped, record size 1) while a topic is in use.
  support::DosFile file_;
  QuestionOffsets offsets_;
  std::string title_;
  // The bytes of the question last read; a UTF-8 question is converted here to the
  // program's text, which is never longer.
  std::array<char, max_question_file_bytes(TextEncoding::utf8) + 1> buffer_{};
  QuestionLayout layout_;
  support::StringTable lines_;  // lines 1..layout_.line_count() in use
  bool proof_reading_ = false;
  int error_count_ = 0;
  std::uint64_t bytes_read_ = 0;
  support::DosFile* listing_ = nullptr;  // lent by a ListingScope
};

QuestionReader& question_reader();
bool has_question_reader();

using QuestionReaderScope = platform::Installed<QuestionReader>::Scope;

// READ_QUESTION: loads question `number` (1..n) of the open file into the reader, converted
// to the program's text from the file's encoding; true when it has no error. Each error is
// reported by the mode with " #" + number appended and counted in error_count(). A number
// outside 1..n is fatal ("неверный номер вопроса"), and so are fewer bytes than the index
// promises ("Ошибка чтения файла " + name); false if the error mode returns.
bool READ_QUESTION(int number, ReportMode mode);

// READ_QUESTION_SHUFFLED: reads the service record's current question (`current_question`);
// when shuffle is true and it read correctly, puts its variants into an order drawn by NRS
// from the runtime's generator: the text stays first, the variants follow in the drawn order
// with new letters, their correct flags carried along.
bool READ_QUESTION_SHUFFLED(int current_question, bool shuffle, ReportMode mode);

}  // namespace app
