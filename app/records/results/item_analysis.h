// The item analysis of a topic from its protocols: how each question of the file fared, and
// how the tests came out. Pure: the protocols read and replayed (answer_replay.h) go in, the
// figures come out.
//
// A question's figures come only from the protocol lines the replay mapped: a line of another
// version of the file may name another question under the same number. The topic's results
// (tests, mean, median, histogram) take every protocol.
//
// Facility: the mean points of the question (right 1, incomplete a/b, wrong 0). Discrimination:
// the point-biserial (Pearson) correlation of the question's points with the points of the rest
// of the same test, over the tests that asked it. Reliability: Cronbach's alpha (KR-20 when
// every answer is right or wrong), for tests of k questions drawn from the file:
// k/(k-1) * (1 - k * v / var X), v the mean variance of a question's points weighted by the
// times it was asked, X the points of a test (population variances), over the tests with a
// line for each of their questions, every line mapped by the replay.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "app/records/results/answer_replay.h"
#include "app/records/results/protocol_reading.h"

namespace app {

struct AnalysedProtocol {
  ProtocolRecord protocol;
  AnswerReplay replay;
};

// What makes a question worth a look.
inline constexpr double kHardBelow = 0.2;  // facility below: too hard
inline constexpr double kEasyAbove = 0.9;  // facility above: too easy

struct QuestionFigures {
  int question = 0;  // its number in the file
  int variants = 0;  // below 2: typed
  int asked = 0, right = 0, incomplete = 0, wrong = 0;
  double facility = 0;                  // 0..1; 0 when never asked
  std::optional<double> discrimination;  // none: fewer than 2 tests, or no spread
  // Choice: how often each of the file's variants was marked (index 1..variants).
  std::array<int, kMaxVariants + 1> marked{};
  std::array<bool, kMaxVariants + 1> correct{};
  bool too_hard = false, too_easy = false, separates_wrongly = false;
  bool distractor_wins = false;  // a wrong variant marked more often than a correct one
  bool worth_a_look() const { return too_hard || too_easy || separates_wrongly || distractor_wins; }
};

inline constexpr int kHistogramBins = 10;  // 0-9, 10-19, ..., 90-100 per cent

struct TopicFigures {
  int tests = 0;          // protocols analysed
  int with_result = 0;    // of them, with a result line
  double mean = 0, median = 0;  // of the results, per cent
  std::optional<double> reliability;
  std::array<int, kHistogramBins> histogram{};
  int replayed_whole = 0, replayed_partly = 0, not_replayed = 0;
  std::vector<QuestionFigures> questions;  // one per question of the file, in file order
};

TopicFigures analyse_items(std::span<const AnalysedProtocol> protocols, const TopicShape& file);

// The histogram's bin of a per cent (0..100).
int histogram_bin(int percent);

}  // namespace app
