// The rules that turn a student's topic results and credit scores into his three grades: the
// exam part from the topics and their weights, the credit part from the credit scores, the
// final grade from the two with the subject's part weights. A pure function of its inputs.
//
// A topic is taken once a test on it took place (it has a result date), whatever its score: a
// test of 0 % is taken. The exam is graded when every topic that counts (weight not 0) is
// taken; a practice topic (weight 0) never holds a grade back. The sums of weights are 8-bit
// and wrap at 256, the weighted sums 16-bit (subjects keep their weights inside both). Two
// texts stand outside the grade scale: "+" (passed without a grade) and "-" (the subject has
// no credits); the empty text is no grade.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/databases.h"
#include "app/variables.h"

namespace app {

inline constexpr std::string_view kPassedText = "+";
inline constexpr std::string_view kNoCreditsText = "-";

struct TopicScore {
  std::uint8_t weight = 0;
  std::uint8_t result = 0;  // 0..100 %
  std::uint16_t date = 0;   // the day of the result, 0 = none
};

// Whether the student took the topic: a result date, or a result stored without one.
bool topic_taken(std::uint8_t result, std::uint16_t date);

struct CreditRule {
  bool named = false;  // a credit is in this slot (its name is not empty)
  std::uint8_t maximum = 0;
  std::uint8_t weight = 0;
};

// What the subject says: its topics (in the working list, each with the student's result),
// its credits and the weights of the exam and credit parts.
struct SubjectRules {
  std::span<const TopicScore> topics;
  std::array<CreditRule, kCreditSlots> credits{};
  std::uint8_t exam_weight = 1;
  std::uint8_t credit_weight = 1;
};

// The derived values on a student record.
struct StudentResults {
  std::uint8_t passed = 0;  // topics taken, practice topics included (PS)
  std::uint8_t exam_percent = 0;
  std::string exam_text;
  std::uint8_t credit_percent = 0;
  std::string credit_text;
  std::uint8_t final_percent = 0;
  std::string final_text;
  std::uint16_t final_date = 0;  // the day the final text last changed to a grade; 0 = none
  friend bool operator==(const StudentResults&, const StudentResults&) = default;
};

// Recomputes `results` (the stored values on entry) from the rules and the credit scores;
// the final date becomes `today` when the final text changes to a grade, 0 when it changes
// to no grade. Returns whether any stored value changed.
bool compute_results(const SubjectRules& rules, const std::array<std::uint8_t, kCreditSlots>& scores,
                     const GradeLookup& grades, std::uint16_t today, StudentResults& results);

}  // namespace app
