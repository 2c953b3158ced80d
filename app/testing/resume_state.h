// What a student's test keeps on the disk beside its protocol so that it can go on after its
// station died (a kill, a power cut, a closed window): the file "NNNN-TT.RUN" of the student
// and topic in the data directory, written through as the test goes and erased once the test
// has ended and its result is stored. The protocol holds the answers; the state holds what
// the protocol lacks: where the test stands, its score, the time left (as of the last answer
// stored, and kept as the clock runs on at a question), the random generator's state (the shuffles of the questions left go on as they
// would have), and the protocol line written last, so that a line a kill cut short is written
// again whole.
//
// The file is two slots of kSlotBytes; each write goes to the slot the last write did not use,
// so a kill or a power cut in the middle of a write spoils at most that slot and the other
// holds the state before it. A slot (little-endian):
//     0  4  "ZRS1"
//     4  u32  sequence: the slot of the higher sequence is the state (0 is never written)
//     8  u8   phase: 0 questions being asked, 1 ended (its result not stored yet)
//     9  u8   ending (Ending, phase 1)
//    10  u8   variant
//    11  u8   flags: 1 a retake (its protocol is the ".NEW" one), 2 the teacher gave leave to go on
//    12  u16  student code        14  u16  topic code
//    16  u16  n, questions        18  u16  range: questions drawn from 1..range
//    20  u16  done: questions asked (answered or skipped), the test goes on at done + 1
//    22  u16  answered (the divisor of the result)
//    24  u16  minimum (right answers needed)
//    26  i16  result (phase 1)
//    28  i64  score, in units of Points
//    36  i32  total seconds (0 = no time limit)
//    40  u32  seconds left when this state was written
//    44  u64  the random generator's state
//    52  u32  protocol length with its last line; the line itself:
//    56  u8   its length, then 119 bytes (CP866, no line end)
//   176  u16  packed date and 178 u32 second of the day at which this state was written
//   182  u8   station name length, then 24 bytes
//   207  ... zeros
//   252  u32  FNV-1a hash of bytes 0..251 (a slot cut short, or never written, fails it)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/testing/exam_state.h"
#include "app/testing/protocol.h"

namespace app {

inline constexpr std::size_t kSlotBytes = 256;
inline constexpr std::size_t kResumeFileBytes = 2 * kSlotBytes;
inline constexpr std::size_t kResumeLineChars = 119;
inline constexpr std::size_t kStationChars = 24;

enum class TestPhase : std::uint8_t { asking = 0, ended = 1 };

struct ResumeState {
  std::uint32_t sequence = 0;
  TestPhase phase = TestPhase::asking;
  Ending ending = Ending::normal;
  std::uint8_t variant = 0;
  bool retake = false;
  bool leave_given = false;
  int student = 0, topic = 0;
  int n = 0, range = 0;
  int done = 0;
  int answered = 0;
  int minimum = 0;
  std::int16_t result = 0;
  std::int64_t score_units = 0;
  std::int32_t total_seconds = 0;
  std::uint32_t seconds_left = 0;
  std::uint64_t generator = 0;
  std::uint32_t protocol_length = 0;  // bytes of the protocol, last_line and its CR LF included
  std::string last_line;              // at most kResumeLineChars
  std::uint16_t date = 0;             // packed date of the write
  std::uint32_t second = 0;           // second of the day of the write
  std::string station;                // at most kStationChars

  // Where the protocol ends before its last line: it is cut there and the line written again.
  std::uint32_t protocol_before_last_line() const {
    const std::uint32_t line = static_cast<std::uint32_t>(last_line.size()) + 2;
    return protocol_length >= line ? protocol_length - line : 0;
  }
  friend bool operator==(const ResumeState&, const ResumeState&) = default;
};

// One slot's bytes; a last line or station name longer than its field is cut.
std::array<std::uint8_t, kSlotBytes> encode_slot(const ResumeState& s);
// A slot read back: nothing when it is not whole (its hash fails) or holds impossible values.
std::optional<ResumeState> parse_slot(std::span<const std::uint8_t> bytes);
// The state a file's bytes hold: the whole slot of the higher sequence; nothing when neither
// slot is whole.
std::optional<ResumeState> parse_resume_file(std::span<const std::uint8_t> bytes);
// The slot (0 or 1) the next write after `s` goes to: the one `s` was not written in.
inline std::size_t slot_of(std::uint32_t sequence) { return sequence % 2; }

// data directory + student code in 4 digits + "-" + topic code in 2 digits + ".RUN".
std::string resume_file_name(std::string_view data_dir, int student, int topic);
// The codes a ".RUN" file's name (without its directory) gives, as protocol_codes does for
// ".PRT".
std::optional<ProtocolCodes> resume_codes(std::string_view file_name);

}  // namespace app
