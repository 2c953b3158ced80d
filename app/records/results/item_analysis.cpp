#include "app/records/results/item_analysis.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

double points_of(const Outcome& o) {
  return static_cast<double>(o.points().units()) / static_cast<double>(Points::kUnitsPerPoint);
}

// Sums for a mean, a variance and a correlation.
struct Moments {
  double n = 0, x = 0, y = 0, xx = 0, yy = 0, xy = 0;
  void add(double a, double b = 0) {
    n += 1;
    x += a;
    y += b;
    xx += a * a;
    yy += b * b;
    xy += a * b;
  }
  double variance_x() const { return n > 0 ? xx / n - (x / n) * (x / n) : 0; }
  std::optional<double> correlation() const {
    if (n < 2) return std::nullopt;
    const double sxx = xx - x * x / n, syy = yy - y * y / n, sxy = xy - x * y / n;
    // Below rounding noise there is no spread to correlate.
    if (sxx <= 1e-9 * n || syy <= 1e-9 * n) return std::nullopt;
    return sxy / std::sqrt(sxx * syy);
  }
};

void mark_worth_a_look(QuestionFigures& q) {
  if (q.asked == 0) return;
  q.too_hard = q.facility < kHardBelow;
  q.too_easy = q.facility > kEasyAbove;
  q.separates_wrongly = q.discrimination && *q.discrimination < 0;
  if (q.variants < 2) return;
  int most_wrong = -1, least_correct = -1;
  for (int v = 1; v <= q.variants; ++v) {
    const int m = q.marked[static_cast<std::size_t>(v)];
    if (q.correct[static_cast<std::size_t>(v)])
      least_correct = least_correct < 0 ? m : std::min(least_correct, m);
    else
      most_wrong = std::max(most_wrong, m);
  }
  q.distractor_wins = least_correct >= 0 && most_wrong > least_correct;
}

double median_of(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  if (n == 0) return 0;
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

}  // namespace

int histogram_bin(int percent) { return std::clamp(percent / 10, 0, kHistogramBins - 1); }

TopicFigures analyse_items(std::span<const AnalysedProtocol> protocols, const TopicShape& file) {
  TopicFigures t;
  const std::size_t count = file.questions.size();
  t.questions.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    QuestionFigures& q = t.questions[i];
    q.question = static_cast<int>(i) + 1;
    q.variants = file.questions[i].variants;
    q.correct = file.questions[i].correct;
  }
  std::vector<Moments> items(count);  // a question's points with the rest of its test's
  std::vector<Moments> whole_items(count);  // the same, of the tests the reliability takes
  std::vector<int> results;
  Moments totals;                      // the points of each test
  double asked_questions = 0, weighted_variance = 0, questions_per_test = 0;

  for (const AnalysedProtocol& a : protocols) {
    const ProtocolRecord& p = a.protocol;
    ++t.tests;
    if (p.result) {
      results.push_back(*p.result);
      ++t.histogram[static_cast<std::size_t>(histogram_bin(*p.result))];
    }
    switch (a.replay.fit) {
      case ReplayFit::whole: ++t.replayed_whole; break;
      case ReplayFit::partial: ++t.replayed_partly; break;
      case ReplayFit::none: ++t.not_replayed; break;
    }
    double total = 0;
    for (const ProtocolQuestion& line : p.questions) total += points_of(line.outcome);
    // The reliability is of the tests the file still gives, question by question, and that
    // have a line for every question: a test cut short (time over, broken off) has fewer, and
    // its low total would pass for a spread of ability.
    const bool whole = a.replay.fit == ReplayFit::whole && static_cast<int>(p.questions.size()) == p.n;
    if (whole) {
      totals.add(total);
      questions_per_test += p.n;
    }
    const std::size_t mapped = std::min(a.replay.questions.size(), p.questions.size());
    for (std::size_t i = 0; i < mapped; ++i) {
      const ProtocolQuestion& line = p.questions[i];
      if (!a.replay.questions[i].mapped() || line.question < 1 || line.question > static_cast<int>(count)) continue;
      const auto at = static_cast<std::size_t>(line.question - 1);
      QuestionFigures& q = t.questions[at];
      ++q.asked;
      switch (line.outcome.verdict) {
        case Verdict::right: ++q.right; break;
        case Verdict::incomplete: ++q.incomplete; break;
        case Verdict::wrong: ++q.wrong; break;
      }
      const double x = points_of(line.outcome);
      items[at].add(x, total - x);
      if (whole) whole_items[at].add(x);
      if (q.variants >= 2)
        for (const int v : marked_file_variants(line, a.replay.questions[i])) ++q.marked[static_cast<std::size_t>(v)];
    }
  }

  for (std::size_t i = 0; i < count; ++i) {
    QuestionFigures& q = t.questions[i];
    if (q.asked > 0) q.facility = items[i].x / items[i].n;
    q.discrimination = items[i].correlation();
    mark_worth_a_look(q);
    asked_questions += whole_items[i].n;
    weighted_variance += whole_items[i].n * whole_items[i].variance_x();
  }

  t.with_result = static_cast<int>(results.size());
  if (!results.empty()) {
    double sum = 0;
    for (const int r : results) sum += r;
    t.mean = sum / static_cast<double>(results.size());
    t.median = median_of(results);
  }
  if (totals.n >= 2 && asked_questions > 0) {
    const double k = questions_per_test / totals.n;
    const double var_total = totals.variance_x();
    if (k > 1 && var_total > 1e-9)
      t.reliability = k / (k - 1) * (1 - k * (weighted_variance / asked_questions) / var_total);
  }
  return t;
}

}  // namespace app
