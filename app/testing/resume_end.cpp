#include "app/testing/resume_end.h"

#include "app/testing/protocol.h"
#include "app/testing/resume_file.h"
#include "app/testing/scoring.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "support/error_text.h"
#include "support/fatal.h"
#include "support/numbers.h"

namespace app {

ResumeState ended_as_it_stands(const ResumeState& s) {
  if (s.phase == TestPhase::ended) return s;
  ResumeState e = s;
  e.phase = TestPhase::ended;
  e.ending = Ending::interrupted;
  e.answered = s.n;
  e.result = static_cast<std::int16_t>(result_percent(Points::from_units(s.score_units), s.n));
  e.last_line = std::string(ending_prefix(Ending::interrupted)) + result_text(e.result);
  e.protocol_length = s.protocol_length + static_cast<std::uint32_t>(e.last_line.size()) + 2;
  e.leave_given = false;
  return e;
}

std::string unfinished_protocol_name(std::string_view data_dir, const ResumeState& s) {
  const std::string protocol = protocol_file_name(data_dir, s.student, s.topic);
  return s.retake ? pending_protocol_file_name(protocol) : protocol;
}

std::string unfinished_protocol_note(const ResumeState& s) {
  std::string note = std::string("*** Тест не закончен: "_cp);
  if (s.phase == TestPhase::ended) return note + std::string("результат еще не записан"_cp);
  return note + std::string("дано ответов "_cp) + support::LONG_STR(s.done) + std::string(" из "_cp) +
         support::LONG_STR(s.n);
}

std::int16_t end_interrupted_test(std::string_view data_dir, const ResumeState& s) {
  ResumeState e = ended_as_it_stands(s);
  if (s.phase == TestPhase::ended) return e.result;
  Protocol p;
  // Cut after the last line stored, which is written again, then the ending's line.
  if (p.extend(unfinished_protocol_name(data_dir, s), s.protocol_before_last_line())) {
    p.line(s.last_line);
    p.line(e.last_line);
    p.commit();
  }
  int error = p.error();
  p.finish();
  ResumeFile file;
  if (error == 0) error = file.open(resume_file_name(data_dir, s.student, s.topic), s.sequence);
  if (error == 0) error = file.write(e);
  if (error == 0) return e.result;
  support::warning(std::string("Тест не завершен: "_cp) + p.name() + " " +
                   support::ERROR_TEXT(static_cast<std::uint16_t>(error)));
  return -1;
}

void close_stored_test(std::string_view data_dir, const ResumeState& s) {
  if (s.retake)
    platform::replace_file(unfinished_protocol_name(data_dir, s), protocol_file_name(data_dir, s.student, s.topic));
  platform::erase_file(resume_file_name(data_dir, s.student, s.topic));
}

void annul_interrupted_test(std::string_view data_dir, const ResumeState& s) {
  // The state first: a kill after it leaves a protocol of no test, which the next test replaces.
  platform::erase_file(resume_file_name(data_dir, s.student, s.topic));
  platform::erase_file(unfinished_protocol_name(data_dir, s));
}

}  // namespace app
