// Fuzzes the resume state of an interrupted test (".RUN" in the shared data directory): any
// bytes give a state or none, never a crash; a state read back is one the test could go on
// with (its values within their bounds) and writes back to the same slot.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "app/testing/resume_state.h"
#include "fuzz/fuzz_kit.h"

using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  const std::optional<app::ResumeState> s = app::parse_resume_file(input);
  if (!s) return 0;
  require(s->sequence != 0 && s->n >= 1 && s->done <= s->n && s->answered <= s->n && s->range >= s->n);
  require(s->last_line.size() <= app::kResumeLineChars && s->station.size() <= app::kStationChars);
  require(s->protocol_before_last_line() + s->last_line.size() + 2 == s->protocol_length);
  const auto again = app::encode_slot(*s);
  require(app::parse_slot(again) == s);
  return 0;
}
