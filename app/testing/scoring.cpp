#include "app/testing/scoring.h"

#include <cmath>

#include "platform/cp866.h"
#include "support/case.h"
#include "support/number_agreement.h"
#include "support/numbers.h"
#include "support/strings.h"

namespace app {
namespace {

// num / den rounded to the nearest whole number, halves away from zero; den above 0.
std::int64_t rounded_ratio(std::int64_t num, std::int64_t den) {
  const std::int64_t magnitude = (2 * (num < 0 ? -num : num) + den) / (2 * den);
  return num < 0 ? -magnitude : magnitude;
}

}  // namespace

Points Outcome::points() const {
  switch (verdict) {
    case Verdict::right: return Points::whole(1);
    case Verdict::wrong: return {};
    case Verdict::incomplete: return Points::fraction(a, b);
  }
  return {};
}

std::string Outcome::mark() const {
  switch (verdict) {
    case Verdict::right: return "+";
    case Verdict::wrong: return "-";
    case Verdict::incomplete: return support::LONG_STR(a) + "/" + support::LONG_STR(b);
  }
  return "-";
}

// The length of correct sets the number of variants; missing marks count as unmarked. With 1 and 3
// correct, marking 1 gives 1/2, while marking 1 and 2 is wrong, since a wrong mark outweighs the
// rest.
Outcome judge_choice(std::span<const bool> marks, std::span<const bool> correct) {
  int marked = 0, correct_count = 0;
  bool wrong_marked = false;
  for (std::size_t i = 0; i < correct.size(); ++i) {
    const bool m = i < marks.size() && marks[i];
    if (correct[i]) ++correct_count;
    if (m) {
      ++marked;
      if (!correct[i]) wrong_marked = true;
    }
  }
  if (wrong_marked) return {Verdict::wrong};
  if (marked < correct_count) return {Verdict::incomplete, marked, correct_count};
  return {Verdict::right};
}

std::string typed_answer_text(std::string_view typed) {
  std::string s = support::upcased(support::trimmed(typed));
  if (s.size() > kTypedAnswerChars) {
    s.resize(kTypedAnswerChars);
    // The cut can fall just behind a space, so the end is trimmed again.
    support::TRIM_RIGHT(s);
  }
  return s;
}

// Skips the letter and the point or sign: "а. Yes" gives "YES".
std::string correct_typed_answer(std::string_view variant_line) {
  return support::upcased(
      support::trimmed(variant_line.size() > 2 ? variant_line.substr(2) : std::string_view{}));
}

bool typed_answer_right(std::string_view typed, std::string_view correct) {
  return typed_answer_text(typed) == correct;
}

int result_percent(Points score, int answered) {
  if (answered <= 0) return 0;
  return static_cast<int>(rounded_ratio(score.units() * 100, answered * Points::kUnitsPerPoint));
}

std::string result_text(int percent) {
  if (percent < 0) return {};
  return std::string("Результат: "_cp) + support::LONG_STR(percent) + "%";
}

bool minimum_out_of_reach(Points score, int k, int n, int minimum) {
  return k < n && score + Points::whole(n - k) < Points::whole(minimum);
}

int seconds_per_question(double minutes) {
  // A topic's minutes come from its record: a value past a day per question is no limit
  // the program can keep, so it is taken as none.
  const double seconds = std::round(minutes * 60.0);
  // Written as a negated test so that NaN also gives 0.
  if (!(seconds > 0.0) || seconds > 86'400.0) return 0;
  return static_cast<int>(seconds);
}

int minimum_right(int minimum_percent, int n) {
  return static_cast<int>(rounded_ratio(static_cast<std::int64_t>(minimum_percent) * n, 100));
}

std::string time_text(std::int32_t total_seconds) {
  if (total_seconds == 0) return std::string("/без ограничения времени./"_cp);
  const std::string minutes = support::REAL_STR(total_seconds / 60.0, 1);
  return std::string("/за "_cp) + minutes + " " + std::string(support::number_form(minutes, support::words::kMinutes)) +
         "./";
}

}  // namespace app
