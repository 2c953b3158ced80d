#include "app/records/results/result_rules.h"

#include <algorithm>
#include <cmath>

#include "app/testing/grades.h"
#include "support/strings.h"

namespace app {

namespace {

struct Part {
  std::uint8_t percent = 0;
  std::string text;
};

// Halves away from zero, on the real quotient.
std::uint8_t rounded_quotient(std::uint16_t sum, std::uint8_t weights) {
  return static_cast<std::uint8_t>(std::lround(static_cast<double>(sum) / weights));
}

Part exam_part(const SubjectRules& rules, const GradeLookup& grades, std::uint8_t& passed) {
  std::uint8_t n = 0;
  std::uint8_t weights = 0;
  std::uint16_t sum = 0;
  bool all_counting_taken = true;
  for (const TopicScore& t : rules.topics) {
    if (!topic_taken(t.result, t.date)) {
      if (t.weight != 0) all_counting_taken = false;
      continue;
    }
    ++n;
    weights = static_cast<std::uint8_t>(weights + t.weight);
    sum = static_cast<std::uint16_t>(sum + t.weight * t.result);
  }
  passed = n;
  if (weights == 0 || !all_counting_taken) return {};
  const std::uint8_t percent = rounded_quotient(sum, weights);
  return {percent, grade_text(grades, percent)};
}

Part credit_part(const SubjectRules& rules, const std::array<std::uint8_t, kCreditSlots>& scores,
                 const GradeLookup& grades) {
  int in_use = 0;
  int scored = 0;
  std::uint8_t weights = 0;
  std::uint16_t sum = 0;
  for (std::size_t j = 0; j < rules.credits.size(); ++j) {
    const CreditRule& c = rules.credits[j];
    if (!c.named) continue;
    ++in_use;
    if (scores[j] != 0) ++scored;
    if (c.weight == 0 || c.maximum == 0) continue;
    weights = static_cast<std::uint8_t>(weights + c.weight);
    // A score above the maximum counts as 100 %.
    const int share = std::min(c.maximum, scores[j]) * 100 / c.maximum;
    sum = static_cast<std::uint16_t>(sum + c.weight * share);
  }
  if (in_use == 0) return {0, std::string(kNoCreditsText)};
  if (scored < in_use) return {};
  if (weights != 0 && rules.credit_weight != 0) {
    const std::uint8_t percent = rounded_quotient(sum, weights);
    return {percent, grade_text(grades, percent)};
  }
  return {100, std::string(kPassedText)};
}

Part final_part(const SubjectRules& rules, const Part& exam, const Part& credit, const GradeLookup& grades) {
  const std::string exam_text = support::trimmed(exam.text);
  const std::string credit_text = support::trimmed(credit.text);
  if (exam_text.empty() || credit_text.empty()) return {};
  if (exam_text == kPassedText) return {100, std::string(kPassedText)};
  if (credit_text != kPassedText && credit_text != kNoCreditsText) {
    const std::uint16_t weights = static_cast<std::uint16_t>(rules.exam_weight + rules.credit_weight);
    if (weights != 0) {
      const std::uint16_t sum =
          static_cast<std::uint16_t>(rules.credit_weight * credit.percent + rules.exam_weight * exam.percent);
      const std::uint8_t percent = static_cast<std::uint8_t>(sum / weights);
      return {percent, grade_text(grades, percent)};
    }
  }
  return exam;
}

}  // namespace

bool topic_taken(std::uint8_t result, std::uint16_t date) { return date != 0 || result != 0; }

bool compute_results(const SubjectRules& rules, const std::array<std::uint8_t, kCreditSlots>& scores,
                     const GradeLookup& grades, std::uint16_t today, StudentResults& results) {
  std::uint8_t passed = 0;
  const Part exam = exam_part(rules, grades, passed);
  const bool exam_changed =
      exam.percent != results.exam_percent || exam.text != results.exam_text || passed != results.passed;
  results.exam_percent = exam.percent;
  results.exam_text = exam.text;
  results.passed = passed;

  const Part credit = credit_part(rules, scores, grades);
  const bool credit_changed = credit.percent != results.credit_percent || credit.text != results.credit_text;
  results.credit_percent = credit.percent;
  results.credit_text = credit.text;

  const Part final = final_part(rules, exam, credit, grades);
  const bool final_changed = final.percent != results.final_percent || final.text != results.final_text;
  if (final.text != results.final_text) results.final_date = final.text.empty() ? 0 : today;
  results.final_percent = final.percent;
  results.final_text = final.text;
  return exam_changed || credit_changed || final_changed;
}

}  // namespace app
