// The rules of judging and scoring a test, as pure functions: the verdict on a choice or a
// typed answer with its points and protocol mark, the per cent, the early stop, and the
// numbers a topic gives a test (seconds, minimum, time text).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace app {

enum class Verdict : std::uint8_t { right, wrong, incomplete };

// Points held exactly, as whole units of 1/360360 point: 360360 is the least common multiple
// of 1..15, so a / b is a whole number of units for every count b of correct variants, and
// sums of such fractions, the per cent and the early stop have no rounding error (in binary
// floating point 5.75 / 10 * 100 is 57.4999..., and 57.5 % must round to 58).
class Points {
 public:
  static constexpr std::int64_t kUnitsPerPoint = 360'360;
  constexpr Points() = default;
  static constexpr Points whole(std::int64_t n) { return Points(n * kUnitsPerPoint); }
  // The points of units() given back (a test's score kept on the disk).
  static constexpr Points from_units(std::int64_t units) { return Points(units); }
  // a / b points; 0 for b below 1. Exact for every b of 1..15.
  static constexpr Points fraction(std::int64_t a, std::int64_t b) {
    return b < 1 ? Points() : Points(a * kUnitsPerPoint / b);
  }
  constexpr std::int64_t units() const { return units_; }
  constexpr Points& operator+=(Points p) {
    units_ += p.units_;
    return *this;
  }
  friend constexpr Points operator+(Points a, Points b) { return a += b; }
  friend constexpr auto operator<=>(const Points&, const Points&) = default;

 private:
  constexpr explicit Points(std::int64_t units) : units_(units) {}
  std::int64_t units_ = 0;
};

// One judged answer. An incomplete answer marked a variants, all correct, of b correct ones.
struct Outcome {
  Verdict verdict = Verdict::wrong;
  int a = 0, b = 0;
  // Right 1, wrong 0, incomplete a / b.
  Points points() const;
  // The protocol's mark: "+", "-", or a + "/" + b.
  std::string mark() const;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// JUDGE_CHOICE's rule: marks and correct hold one flag per variant, in display order. Any
// marked variant that is not correct: wrong; fewer marked than correct: incomplete
// (marked, correct); else right. Nothing marked of a question with correct variants is an
// incomplete 0 of b.
Outcome judge_choice(std::span<const bool> marks, std::span<const bool> correct);

// The longest typed answer.
inline constexpr std::size_t kTypedAnswerChars = 40;
// A typed answer as it is judged and written: trimmed, in capitals, at most 40 characters.
std::string typed_answer_text(std::string_view typed);
// The correct answer of a typed question from its variant's display line: the line from its
// third character on, trimmed, in capitals.
std::string correct_typed_answer(std::string_view variant_line);
// JUDGE_TYPED's rule: the answer as judged equals the correct answer.
bool typed_answer_right(std::string_view typed, std::string_view correct);

// round(score / answered * 100), halves away from zero, computed exactly; 0 when answered
// is 0.
int result_percent(Points score, int answered);
// "Результат: " + per cent + "%"; empty for a negative per cent.
std::string result_text(int percent);

// MINIMUM_OUT_OF_REACH's rule: k < n and score + (n - k) < minimum, compared exactly.
bool minimum_out_of_reach(Points score, int k, int n, int minimum);

// round(minutes * 60), halves away from zero; a negative or absurd value gives 0.
int seconds_per_question(double minutes);
// round(minimum per cent / 100 * n), halves away from zero, computed exactly (29 % of 50
// questions is 14.5, which must give 15).
int minimum_right(int minimum_percent, int n);
// "/за " + minutes with 1 decimal + " минут./", or "/без ограничения времени./" for 0.
std::string time_text(std::int32_t total_seconds);

}  // namespace app
