#include "app/testing/resume_state.h"

#include <algorithm>
#include <cstring>

#include "app/testing/question_index.h"
#include "support/fnv_hash.h"
#include "support/numbers.h"

namespace app {
namespace {

constexpr char kMagic[4] = {'Z', 'R', 'S', '1'};
constexpr std::size_t kHashAt = kSlotBytes - 4;
constexpr std::size_t kLineAt = 56, kDateAt = 176, kSecondAt = 178, kStationAt = 182;
constexpr std::uint8_t kRetakeFlag = 1, kLeaveFlag = 2;

void put(std::uint8_t* at, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint64_t get(const std::uint8_t* at, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(at[i]) << (8 * i);
  return v;
}
void put_text(std::uint8_t* at, std::string_view text, std::size_t capacity) {
  const std::size_t n = std::min(text.size(), capacity);
  at[0] = static_cast<std::uint8_t>(n);
  std::memcpy(at + 1, text.data(), n);
}
std::optional<std::string> get_text(const std::uint8_t* at, std::size_t capacity) {
  if (at[0] > capacity) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(at + 1), at[0]);
}

}  // namespace

std::array<std::uint8_t, kSlotBytes> encode_slot(const ResumeState& s) {
  std::array<std::uint8_t, kSlotBytes> b{};
  std::uint8_t* p = b.data();
  std::memcpy(p, kMagic, 4);
  put(p + 4, s.sequence, 4);
  p[8] = static_cast<std::uint8_t>(s.phase);
  p[9] = static_cast<std::uint8_t>(s.ending);
  p[10] = s.variant;
  p[11] = static_cast<std::uint8_t>((s.retake ? kRetakeFlag : 0) | (s.leave_given ? kLeaveFlag : 0));
  put(p + 12, static_cast<std::uint16_t>(s.student), 2);
  put(p + 14, static_cast<std::uint16_t>(s.topic), 2);
  put(p + 16, static_cast<std::uint16_t>(s.n), 2);
  put(p + 18, static_cast<std::uint16_t>(s.range), 2);
  put(p + 20, static_cast<std::uint16_t>(s.done), 2);
  put(p + 22, static_cast<std::uint16_t>(s.answered), 2);
  put(p + 24, static_cast<std::uint16_t>(s.minimum), 2);
  put(p + 26, static_cast<std::uint16_t>(s.result), 2);
  put(p + 28, static_cast<std::uint64_t>(s.score_units), 8);
  put(p + 36, static_cast<std::uint32_t>(s.total_seconds), 4);
  put(p + 40, s.seconds_left, 4);
  put(p + 44, s.generator, 8);
  put(p + 52, s.protocol_length, 4);
  put_text(p + kLineAt, s.last_line, kResumeLineChars);
  put(p + kDateAt, s.date, 2);
  put(p + kSecondAt, s.second, 4);
  put_text(p + kStationAt, s.station, kStationChars);
  put(p + kHashAt, support::fnv1a(p, kHashAt), 4);
  return b;
}

std::optional<ResumeState> parse_slot(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kSlotBytes) return std::nullopt;
  const std::uint8_t* p = bytes.data();
  if (std::memcmp(p, kMagic, 4) != 0 || get(p + kHashAt, 4) != support::fnv1a(p, kHashAt)) return std::nullopt;
  ResumeState s;
  s.sequence = static_cast<std::uint32_t>(get(p + 4, 4));
  if (s.sequence == 0 || p[8] > 1 || p[9] > static_cast<std::uint8_t>(Ending::interrupted) || p[11] > 3)
    return std::nullopt;
  s.phase = static_cast<TestPhase>(p[8]);
  s.ending = static_cast<Ending>(p[9]);
  s.variant = p[10];
  s.retake = (p[11] & kRetakeFlag) != 0;
  s.leave_given = (p[11] & kLeaveFlag) != 0;
  s.student = static_cast<int>(get(p + 12, 2));
  s.topic = static_cast<int>(get(p + 14, 2));
  s.n = static_cast<int>(get(p + 16, 2));
  s.range = static_cast<int>(get(p + 18, 2));
  s.done = static_cast<int>(get(p + 20, 2));
  s.answered = static_cast<int>(get(p + 22, 2));
  s.minimum = static_cast<int>(get(p + 24, 2));
  s.result = static_cast<std::int16_t>(get(p + 26, 2));
  s.score_units = static_cast<std::int64_t>(get(p + 28, 8));
  s.total_seconds = static_cast<std::int32_t>(get(p + 36, 4));
  s.seconds_left = static_cast<std::uint32_t>(get(p + 40, 4));
  s.generator = get(p + 44, 8);
  s.protocol_length = static_cast<std::uint32_t>(get(p + 52, 4));
  s.date = static_cast<std::uint16_t>(get(p + kDateAt, 2));
  s.second = static_cast<std::uint32_t>(get(p + kSecondAt, 4));
  std::optional<std::string> line = get_text(p + kLineAt, kResumeLineChars);
  std::optional<std::string> station = get_text(p + kStationAt, kStationChars);
  if (!line || !station) return std::nullopt;
  s.last_line = std::move(*line);
  s.station = std::move(*station);
  // What no test writes: a state that cannot be gone on with as it says.
  const bool impossible = s.n < 1 || s.n > kMaxQuestions || s.range < s.n || s.done > s.n || s.answered > s.n ||
                          s.minimum > s.n || s.score_units < 0 ||
                          s.score_units > static_cast<std::int64_t>(s.n) * Points::kUnitsPerPoint ||
                          s.total_seconds < 0 || s.seconds_left > static_cast<std::uint32_t>(s.total_seconds) ||
                          s.result < 0 || s.result > 100 ||
                          s.protocol_length < s.last_line.size() + 2;
  if (impossible) return std::nullopt;
  return s;
}

std::optional<ResumeState> parse_resume_file(std::span<const std::uint8_t> bytes) {
  std::optional<ResumeState> best;
  for (std::size_t slot = 0; slot < 2; ++slot) {
    if (bytes.size() < (slot + 1) * kSlotBytes) break;
    std::optional<ResumeState> s = parse_slot(bytes.subspan(slot * kSlotBytes, kSlotBytes));
    if (s && (!best || s->sequence > best->sequence)) best = std::move(s);
  }
  return best;
}

std::string resume_file_name(std::string_view data_dir, int student, int topic) {
  return std::string(data_dir) + support::ZERO_PAD(student, 4) + "-" + support::ZERO_PAD(topic, 2) + ".RUN";
}

std::optional<ProtocolCodes> resume_codes(std::string_view file_name) {
  return student_topic_codes(file_name, "RUN");
}

}  // namespace app
