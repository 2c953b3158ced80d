// The protocol of a student's test: a CP866 text file in the data directory, replaced by
// every test of the same student on the same topic, read by the student card. Its lines:
//   1 surname + " " + name          2 topic name + " " + today in words
//   3 "Вар-т " + variant + "; " + n + " вопр " + time text
//   4 empty                          5 the header kProtocolHeader
//   6 one line per question judged (protocol_question_line)
//   7 the result text, after the prefix of an ending that was not the normal one.
// Each line reaches the file as it is written (no buffer of ours holds it), and the end of
// the test commits the file to the disk, so a stop of the program or the machine in the
// middle of a test leaves every answer judged before it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/cp866.h"
#include "support/file_access.h"

namespace app {

// data directory + student code in 4 digits + "-" + topic code in 2 digits + ".PRT" (wider
// codes keep all their digits).
std::string protocol_file_name(std::string_view data_dir, int student, int topic);
// Where a retake writes its protocol while the record still holds the result of the protocol
// at `protocol` (its ".PRT" made ".NEW"): the card puts it in that one's place once the new
// result is stored, so the evidence of the stored result never goes before its replacement.
std::string pending_protocol_file_name(std::string_view protocol);

// The codes a protocol file's name (without its directory) gives: at least 4 digits, "-",
// at least 2 digits, ".PRT" in any case; nothing for any other name or a code above 32767.
struct ProtocolCodes {
  int student = 0;
  int topic = 0;
};
std::optional<ProtocolCodes> protocol_codes(std::string_view file_name);
// The same for a file of the student and topic with another extension of three letters
// (upper case; the name's letters in any case).
std::optional<ProtocolCodes> student_topic_codes(std::string_view file_name, std::string_view extension);

std::string protocol_variant_line(int variant, int n, std::string_view time_text);
inline constexpr std::string_view kProtocolHeader = "N   #Впр Рез-т  Ответ "_cp;
// k padded to 4, the question number padded to 9 in all, the outcome mark to 16 in all, then
// the answer; padding never cuts a longer field.
std::string protocol_question_line(int k, int question, std::string_view mark, std::string_view answer);
// The answer of a choice: the numbers of the marked variants in display order, joined by ",".
std::string marked_variants_text(std::span<const bool> marks);

// The protocol file while a test writes it. A refusal of the system (the file cannot be made,
// a line cannot be written: a full disk) is no reason to lose the test: it is kept (error()),
// nothing more is written, and the test says so.
class Protocol {
 public:
  // Creates (or replaces) the file; false when the system refuses it (error() says why).
  bool create(std::string_view name);
  // The file of a test that goes on after its station died: written on from its first `at`
  // bytes (what a kill left after them is cut off); false when the system refuses it or the
  // file holds less (error() says why).
  bool extend(std::string_view name, std::uint64_t at);
  // One line written through to the file. Nothing when no file is open or a write was
  // refused before.
  void line(std::string_view text);
  // The lines written so far on the disk (a test's resume state may then count on them).
  void commit();
  // The file's length: the bytes of every line written.
  std::uint64_t length() const { return length_; }
  // Commits the file to the disk and closes it; nothing when none is open.
  void finish();
  // Closes the file and erases it (a test that does not take place leaves no protocol).
  void erase();
  bool is_open() const { return file_.is_open(); }
  // The DOS or run-time code of the first refusal, 0 when there was none.
  int error() const { return error_; }
  const std::string& name() const { return name_; }

 private:
  support::DosFile file_;
  std::string name_;
  std::uint64_t length_ = 0;
  int error_ = 0;
};

}  // namespace app
